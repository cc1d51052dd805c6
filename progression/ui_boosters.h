// UIBoosters: the booster screen at the start of a booster stage.
//
// Shows three boosters on tiles that flash in turn. A rewarded video either
// runs the slot-machine highlight over the tiles to a random one (the big
// button) or grants the tile under its own video button. The booster won is
// armed, its two-stage counter starts at 0 and the screen closes; the first
// granted video disables every other offer on the screen, so one visit
// gives one booster. The screen is offered once per stage, also when the
// stage is replayed after a loss; the continue button and "No, thanks"
// close it with nothing taken.
// Does not: count the booster's stages (BoostersManager and the counters do).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"
#include "ui/ui_screen.h"

namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform
class Booster;
class UIPerfectButton;
class UISelectableItem;

class UIBoosters : public UIScreen {
 public:
  /// The first booster stage always offers these two, and a random pick there grants the first.
  static constexpr const char* kFirstOffer = "Soul taker";
  static constexpr const char* kSecondOffer = "Frost'em all";
  static constexpr int kFirstBoosterStage = 6;

  // Scene references.
  platform::Ref<platform::CanvasGroup> nothanks;
  platform::Ref<platform::CanvasGroup> getButtonGroup;
  platform::Ref<UIPerfectButton> GetButton;
  platform::Ref<platform::CanvasGroup> SpecificSelectButtons;
  platform::Ref<platform::CanvasGroup> continueButton;
  platform::Ref<platform::RectTransform> boostersRootWindowRect;
  platform::Ref<platform::RectTransform> boostersLayout;
  /// Holder of the confetti pieces thrown over the won tile.
  platform::Ref<platform::RectTransform> confetti;
  /// Makes one tile under the layout (the tile template).
  std::function<UISelectableItem*(platform::RectTransform& layout)> UIBoosterItemPrefab;

  // Run time.
  std::vector<platform::Ref<platform::RectTransform>> boostersWindows;
  std::vector<platform::Ref<UISelectableItem>> UIBoosterItems;
  std::vector<const Booster*> randomBoosters;
  platform::Sequence idleSeque;

  std::string_view TypeName() const override { return "UIBoosters"; }
  void Reflect(platform::FieldVisitor& v) override;

  void Show() override;
  void Hide() override;
  /// The random-booster button.
  void WatchAD();
  /// The video button under tile `boosterNumber` (0, 1 or 2).
  void WatchAD(int boosterNumber);
  void LoadBoosters();
  void GetRandomBooster();
  void GetBooster(int boosterNumber);

  /// A video has been granted on this visit: no further offer is taken.
  bool offerTaken() const { return offerTaken_; }
  /// The screen is up (shown and not hidden).
  bool IsOpen() const;

 private:
  /// After the tile is chosen: arm its booster, start its counter, close.
  void Grant(platform::Ref<UISelectableItem> tile);
  void ThrowConfetti(UISelectableItem& tile);
  void CloseOffers();

  bool offerTaken_ = false;
  bool waitingForVideo_ = false;
};
