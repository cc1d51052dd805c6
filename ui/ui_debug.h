// UIDebug: the designers' panel on the start menu. It is shown when the
// tuning asset's debug flag is set (or the game was started with --debug)
// and goes away with the start menu when the run begins.
//
// Its buttons cycle the following camera's presets, skip to the next stage,
// recolour normal and big enemies, switch the stage style, put a new knife in
// the Fighter's hand, cycle the active booster and switch advertisements off
// and on. The component lives on an object that stays in the scene while the
// panel is hidden, since the chosen camera preset is read from it. Every
// choice but the booster lasts for the current scene load only.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class UIDebug : public platform::Component {
 public:
  /// Show the panel whatever the tuning asset says (the --debug option).
  static inline bool forceShown = false;

  /// The panel's buttons; activated at start when the panel is wanted.
  platform::Ref<platform::SceneObject> debugGroup;
  int devCameraPreset = 0;      ///< index into the tuning asset's camera presets
  bool devCameraChanged = false;  ///< a camera preset was chosen by hand
  int enemyColorPreset = 0;     ///< index into debugEnemyColors for normal enemies
  int bigEnemyColorPreset = 0;  ///< the same for big enemies
  int backgroundPreset = 0;     ///< index into the tuning asset's stage styles
  int numBuster = 0;            ///< booster the next press applies, -1 for none

  // Read-outs beside the buttons; each may be absent.
  platform::Ref<platform::Text> cameraValue;
  platform::Ref<platform::Text> enemyColorValue;
  platform::Ref<platform::Text> bigEnemyColorValue;
  platform::Ref<platform::Text> backgroundValue;
  platform::Ref<platform::Text> busterValue;
  platform::Ref<platform::Text> adsValue;
  platform::Ref<platform::Image> enemyColorSwatch;  ///< the chosen colour of normal enemies
  platform::Ref<platform::Image> bigEnemyColorSwatch;

  std::string_view TypeName() const override { return "UIDebug"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Whether the panel is wanted in this run.
  static bool Wanted();
  /// The panel is on screen.
  bool Shown() const;

  void ChangeCameraDev();
  void ChangeStage();
  void ChangeBodyColor();
  void ChangeBigEnemyColor();
  void ChangeBackgroundColor();
  void ChangeKnife();
  void ChangeBuster();
  void ToggleAds();

  /// Enemies whose object name holds this are big ones.
  static constexpr const char* kBigMark = "Big";

 protected:
  void OnStart() override;

 private:
  /// Recolours the bodies of the big (or the other) enemies with colour `index`.
  static void PaintEnemies(bool big, int index);
  /// Puts booster `index` of the boosters manager in hand, or none for -1.
  static void ApplyBooster(int index);
  /// The boosters manager's booster count (0 without one).
  static int BoosterCount();
  void RefreshValues();
};
