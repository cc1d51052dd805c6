// UIPopups: the short notices of a run, drawn over the in-run display.
//
// The fever bar (shown while the Fighter's fever mode lasts, punched again
// when it is renewed), the "+N" coin pickup label (pickups close together add
// up into one label), rising "+1" labels, the size-up notice, the points
// counter whose gains grow as a combo while it is still punching (+1, +2,
// +3, ...) and the near-miss notice. Every tween counts unscaled time, so a
// popup keeps its real length under slow motion.
// Does not: decide when a kill or a pickup happens (the level and the
// controller call in), or hold the balances.
#pragma once

#include <string>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace platform

class UIPopups : public platform::Component {
 public:
  platform::Ref<platform::Text> ComboText;
  platform::Ref<platform::Text> pointsText;
  /// Template of the rising labels (kept inactive; clones are reused).
  platform::Ref<platform::Text> addPointsText;
  platform::Ref<platform::Text> sizeUpText;
  /// Holds the coin pickup's label (its first Text child).
  platform::Ref<platform::CanvasGroup> coinsPickup;
  platform::Ref<platform::Image> feverModePopup;
  platform::Ref<platform::CanvasGroup> feverModeGroup;
  platform::Ref<platform::Slider> feverModeSlider;
  /// Holds the points counter; it fades in when the run starts.
  platform::Ref<platform::CanvasGroup> pointsGroup;

  bool feverModeON = false;
  int lastCoins = 0;
  int points = 0;
  int pointsCombo = 0;

  std::string_view TypeName() const override { return "UIPopups"; }
  void Reflect(platform::FieldVisitor& v) override;

  void FeverModePopup();
  void CoinPickup(int coins);
  void CountRuby();
  void CountOneAtPoint(const platform::Vec3& worldPos);
  void CountPoints();
  void SizeUp();
  /// The near-miss notice; the argument is not used.
  void AddCombo(int combo);

  /// The popup module of the game's interface, or null.
  static UIPopups* Get();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  /// A rising label with `text`, from (0, 0) of the template's place.
  platform::Text* RisingLabel(const std::string& text);
  /// The fever time last seen on the Fighter: a rise means fever mode began
  /// or was renewed.
  float lastFeverTime_ = 0.0f;
};
