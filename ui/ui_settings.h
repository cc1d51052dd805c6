// UISettings: the settings screen of the start menu: switches for music,
// sound effects and haptics, and the privacy-policy link.
//
// Music and sound live in the sound player (stored as "music" and "sounds"),
// haptics here (stored as "haptic"; only a stored 1 switches it on). A switch
// takes effect at once; the three are written when the screen closes, by its
// button or by the run's start, so a change survives the next scene either way.
// Each switch is a rounded track with a sliding knob and an icon.
// Does not: store anything while it is open, or open addresses that are not
// web addresses (the browser layer refuses them).
#pragma once

#include "platform/scene/ref.h"
#include "ui/ui_screen.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

class UISettings : public UIScreen {
 public:
  /// How one switch shows its state.
  struct ToggleView {
    platform::Ref<platform::Image> track;
    platform::Ref<platform::RectTransform> knob;
    platform::Ref<platform::Image> icon;
  };

  platform::Ref<platform::RectTransform> panel;
  bool musicOn = false;
  bool soundsOn = false;
  bool hapticOn = false;
  ToggleView musicToggle;
  ToggleView soundToggle;
  ToggleView hapticToggle;

  std::string_view TypeName() const override { return "UISettings"; }

  void InitializeSettings();
  void Show() override;
  void SetMusic(bool on);
  void SetSound(bool on);
  void SetHaptic(bool on);
  void Policy();
  /// Hides the screen and stores the switches.
  void Close();
  void SaveSettings();

  /// Puts a switch's look to `on`, sliding the knob over `seconds`.
  static void ShowToggle(const ToggleView& view, bool on, float seconds);

 private:
  void LoadSettings();
};
