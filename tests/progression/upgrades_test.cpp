// The upgrade panel in the real game scene: prices and labels, purchases and
// their refusals, the one level cap, stored levels and the fever bonus.
#include <gtest/gtest.h>

#include <optional>

#include "core/persistent_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "progression/upgrade.h"
#include "progression/upgrades_ui.h"
#include "tests/progression/restarting_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::StoreInts;
using game_testing::TempDataDir;

// Only the number of grades matters to these tests, so the grades keep their default contents.
Upgrade Make(float gradePrice, int maxLevel, int grades, float value = 1.0f, int level = 0) {
  Upgrade u;
  u.gradePrice = gradePrice;
  u.maxLevel = maxLevel;
  u.grades.resize(static_cast<std::size_t>(grades));
  u.value = value;
  u.currentLevel = level;
  return u;
}

struct PanelWorld : game_testing::RestartingGame {
  PanelWorld() { Start(); }
  UpgradesUI& panel() { return *game->user().UIManager->upgrades; }
  std::string price(int i) { return panel().upgradeValue[static_cast<std::size_t>(i)]->text(); }
  std::string level(int i) { return panel().levelText[static_cast<std::size_t>(i)]->text(); }
  bool pulsing(int i) { return panel().upgradeButton[static_cast<std::size_t>(i)]->isPlaying; }
  bool badge(int i) { return panel().notifications[static_cast<std::size_t>(i)]->sceneObject().activeSelf(); }
};

TEST(UpgradesUI, TheShippedListHasTheFeverUpgradeAtIndexOne) {
  PanelWorld w;
  ASSERT_GE(w.user().upgrades.size(), 3u);
  // The position is part of the contract: the fever bonus and the stored key UpgradeLevel_1 both
  // go by index 1, so reordering the list would attach them to another upgrade.
  EXPECT_EQ(w.user().upgrades[1].description, "Fever time");
  EXPECT_EQ(w.panel().upgradeButton.size(), w.user().upgrades.size());
}

TEST(UpgradesUI, RowsShowPriceAndLevel) {
  PanelWorld w;
  w.user().upgrades = {Make(100, 10, 11), Make(12.5f, 10, 11), Make(100, 10, 11, 1.5f, 3)};
  // Replacing the list does not redraw the rows by itself. This call brings the labels, buttons
  // and badges up to date.
  w.panel().CheckUpgradeAvailable();
  EXPECT_EQ(w.price(0), "100");
  // Levels are stored from 0 and shown from 1.
  EXPECT_EQ(w.level(0), "LEVEL 1");
  EXPECT_EQ(w.price(1), "12.5");
  // Index 2 shows the current bonus per minute, not the next one.
  EXPECT_EQ(w.level(2), "+$4.5/min");
  // The price is the grade price times the next level: 100 * (3 + 1) = 400. The bonus above uses
  // the level already reached, 1.5 * 3 = 4.5.
  EXPECT_EQ(w.price(2), "400");
}

TEST(UpgradesUI, PurchasesTakeWholeCoinsAndRefuseShortBalancesAndTheCap) {
  struct Case {
    const char* name;
    Upgrade upgrade;
    int coins;
    bool bought;
    int coinsAfter;
  };
  // The balance is compared with the full price, but only whole coins are taken: 12.5 refuses 12
  // coins, and accepts 13 while taking 12. The last case pays 10 * (2 + 1) = 30 of its 1000 coins.
  const Case cases[] = {
      {"level 0 at 100", Make(100, 10, 11), 100, true, 0},
      {"12.5 with 12 coins", Make(12.5f, 10, 11), 12, false, 12},
      {"12.5 with 13 coins takes 12", Make(12.5f, 10, 11), 13, true, 1},
      {"at maxLevel", Make(10, 2, 11, 1.0f, 2), 1000, false, 1000},
      // Four grades reach level 3 at most, whatever maxLevel says.
      {"out of grades", Make(10, 10, 4, 1.0f, 3), 1000, false, 1000},
      {"last grade", Make(10, 10, 4, 1.0f, 2), 1000, true, 970},
  };
  for (const Case& c : cases) {
    PanelWorld w;
    w.user().upgrades = {c.upgrade};
    w.user().moneys = c.coins;
    w.panel().CheckUpgradeAvailable();
    // The button pulses and the badge shows exactly when a tap would buy.
    EXPECT_EQ(w.pulsing(0), c.bought) << c.name;
    EXPECT_EQ(w.badge(0), c.bought) << c.name;
    // The button and the badge are read before this call, since the purchase itself changes both.
    EXPECT_EQ(w.panel().PurchaseUpgrade(0), c.bought) << c.name;
    EXPECT_EQ(w.user().moneys, c.coinsAfter) << c.name;
    EXPECT_EQ(w.user().upgrades[0].currentLevel, c.upgrade.currentLevel + (c.bought ? 1 : 0)) << c.name;
  }
}

TEST(UpgradesUI, AfterAPurchaseTheRowMovesOnAndShowsMaxAtTheCap) {
  PanelWorld w;
  w.user().upgrades = {Make(100, 2, 11)};
  w.user().moneys = 1000;
  ASSERT_TRUE(w.panel().PurchaseUpgrade(0));
  EXPECT_EQ(w.price(0), "200");
  EXPECT_EQ(w.level(0), "LEVEL 2");
  ASSERT_TRUE(w.panel().PurchaseUpgrade(0));
  // Level 2 is the cap here, so the second purchase leaves no next price to show, although 700
  // coins remain.
  EXPECT_EQ(w.price(0), "MAX");
  EXPECT_FALSE(w.pulsing(0));
  EXPECT_FALSE(w.panel().PurchaseUpgrade(0));
  // The list has one row, so index 5 has to be refused before it is used to look anything up.
  EXPECT_FALSE(w.panel().PurchaseUpgrade(5));  // no such row
}

TEST(UpgradesUI, BoughtLevelsAndTheirCoinsSurviveARestart) {
  PanelWorld w;
  w.user().moneys = 1000;
  ASSERT_TRUE(w.panel().PurchaseUpgrade(1));
  ASSERT_TRUE(w.panel().PurchaseUpgrade(1));
  const int coins = w.user().moneys;
  // The bonus is the level times the upgrade's value, so two purchases give twice the value.
  EXPECT_EQ(w.user().FeverUpgradeSeconds(), 2 * w.user().upgrades[1].value);
  w.Restart();
  // The user is fetched anew after the restart, and the level and the coins must agree: keeping
  // one without the other would give away or lose a purchase.
  EXPECT_EQ(w.user().upgrades[1].currentLevel, 2);
  EXPECT_EQ(w.user().moneys, coins);
  // Row 0 is still at 0, so the stored levels are kept apart by index.
  EXPECT_EQ(w.user().upgrades[0].currentLevel, 0);
}

TEST(UpgradesUI, StoredLevelsAreClampedToTheCap) {
  TempDataDir dir;
  // -4 is raised to 0, 99 is lowered to the cap of 10, and 3 passes unchanged. The passes share
  // one directory, so each game quits before the next value is stored.
  for (const auto& [stored, expected] : {std::pair{-4, 0}, std::pair{99, 10}, std::pair{3, 3}}) {
    StoreInts(dir.path(), {{"UpgradeLevel_1", stored}});
    GameWorld game(dir.path());
    EXPECT_EQ(game.user().upgrades[1].currentLevel, expected) << stored;
    EXPECT_EQ(game.user().FeverUpgradeSeconds(), expected * game.user().upgrades[1].value) << stored;
    game.Quit();
  }
}

TEST(UpgradeList, RefusesNegativeOrUnchargeablePrices) {
  EXPECT_TRUE(UpgradeList::Parse(R"({"upgrades": [{"gradePrice": 10, "maxLevel": 2, "grades": [{}, {}, {}]}]})", "t"));
  EXPECT_FALSE(UpgradeList::Parse(R"({"upgrades": [{"gradePrice": -1}]})", "t"));
  // The price is multiplied by the next level, so 1e9 is already 2e9 at the second purchase. Such
  // a list is refused when it is read, not when somebody buys.
  EXPECT_FALSE(UpgradeList::Parse(R"({"upgrades": [{"gradePrice": 1e9, "maxLevel": 5, "grades": [{}, {}, {}]}]})", "t"));
  EXPECT_FALSE(UpgradeList::Parse(R"({"upgrades": [{"maxLevel": -1}]})", "t"));
  EXPECT_FALSE(UpgradeList::Parse(R"({"upgrades": 3})", "t"));
}

}  // namespace
