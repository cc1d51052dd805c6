// UpgradesUI: the upgrade panel, opened from the start menu: one row per
// upgrade of User::upgrades with its price, its level, a buy button that
// pulses while the next level can be bought and a badge that bobs while it
// can. Rows are refreshed at start and after each purchase; a purchase takes
// the price's whole coins, raises the level, pulses lightly and saves the game
// so the coins and the level are stored together. A refused purchase (at the
// cap, short of coins) changes nothing and says nothing.
// Does not: listen to balance changes made elsewhere while it is open.
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "ui/ui_screen.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform
class UIPerfectButton;
class UiBuilder;
class UIManager;

class UpgradesUI : public UIScreen {
 public:
  std::vector<platform::Ref<platform::RectTransform>> notifications;
  std::vector<platform::Ref<UIPerfectButton>> upgradeButton;
  std::vector<platform::Ref<UIPerfectButton>> watchADButton;
  std::vector<platform::Ref<platform::Text>> upgradeValue;
  std::vector<platform::Ref<platform::Text>> levelText;

  std::string_view TypeName() const override { return "UpgradesUI"; }

  void CheckUpgradeAvailable();
  /// Buys one level of upgrade `i`; false when refused.
  bool PurchaseUpgrade(int i);
  void Show() override;

 protected:
  void OnStart() override;
};

/// Builds the (hidden) upgrade panel under `root` with one row per upgrade
/// of the game's list, and its button on the start menu `menu`.
UpgradesUI& BuildUpgradesScreen(UiBuilder& ui, platform::RectTransform& root, platform::RectTransform& menu,
                                UIManager& manager);
