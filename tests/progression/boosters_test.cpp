// Boosters in the real game scene stepped by hand: how long a booster lasts
// across scene loads and restarts, what a stored name brings back, and the
// booster screen's offer, random pick, chosen pick and refused videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/persistent_keys.h"
#include "fighter/fighter.h"
#include "platform/ads/local_ads.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progression/boosters_manager.h"
#include "progression/ui_boosters.h"
#include "progression/ui_counter.h"
#include "progression/ui_counter_manager.h"
#include "services/ad_manager.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"
#include "ui/ui_selectable_item.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

// The game scene over a store holding `ints` and `strings`.
struct BoosterGame {
  // The store is written, flushed and closed before the game starts, so the game finds the values
  // on disk as it would after an earlier run. The second simulated here gives the scene time to
  // start.
  explicit BoosterGame(std::map<std::string, int> ints = {}, std::map<std::string, std::string> strings = {}) {
    Prefs::Open(dir.path());
    for (const auto& [key, value] : ints) Prefs::SetInt(key, value);
    for (const auto& [key, value] : strings) Prefs::SetString(key, value);
    Prefs::Flush();
    Prefs::Close();
    game.emplace(dir.path());
    game->world.Simulate(1.0f);
  }
  ~BoosterGame() {
    game->Quit();
    // Removes the ad service a test may have installed. The offer tests without one count on
    // rewards being granted at once.
    Ads::Use(nullptr);
  }

  // These accessors look everything up anew on each call, because a reload or a relaunch can
  // replace the objects. Do not keep their references across Reload or Relaunch.
  User& user() { return game->user(); }
  BoostersManager& boosters() { return *user().boostersManager; }
  UICounterManager& counters() { return *boosters().counters; }
  UIBoosters& screen() { return *dynamic_cast<UIBoosters*>(user().UIManager->boostersModule.Get()); }
  std::string weaponMode() { return std::string(user().fighter->WeaponModeName()); }
  /// The running counters and their badges' labels.
  std::map<std::string, std::string> badges() {
    std::map<std::string, std::string> out;
    // Only activated counters are listed, so an empty map means none is running. A counter whose
    // badge is missing still appears, with a text no real label would match.
    for (const auto& record : counters().timersData)
      if (record->timerActivated)
        out[record->timerName] = record->_UITimer ? record->_UITimer->timerTimeText->text() : "(no badge)";
    return out;
  }
  std::vector<std::string> tiles() {
    std::vector<std::string> names;
    // An empty slot gives an empty name instead of being skipped, so an index here is the same
    // index WatchAD takes.
    for (const auto& tile : screen().UIBoosterItems) names.push_back(tile ? tile->sceneObject().name() : "");
    return names;
  }
  /// The scene loaded again, as after every stage.
  void Reload() {
    user().Restart();
    game->world.Simulate(1.0f);
  }
  /// The process ended and started again.
  void Relaunch() {
    // The new game gets the same folder, so only what was saved there comes through.
    game->Quit();
    game->Start(dir.path());
    game->world.Simulate(1.0f);
  }

  // Declared before `game`, so the folder is still there while the game is destroyed.
  TempDataDir dir;
  std::optional<GameWorld> game;
};

// A stored booster at the start of a stage, with its counter at `count`.
std::map<std::string, std::string> Holding(const std::string& object, const std::string& name, int count) {
  // The booster is stored under its object name and its counter under its display name, followed
  // by the count: "Frost'em all+0+1800000000/".
  return {{PersistentKeys::kBooster, object},
          {PersistentKeys::kUICounters, name + "+" + std::to_string(count) + "+1800000000/"}};
}

// Each case plays its stages one after another. After every stage the booster is checked twice,
// after a scene reload and after a restart, so state kept only in memory would show up as a
// difference.
TEST(BoostersManager, ABoosterLastsExactlyTwoCountedStageEndingsAcrossReloadsAndRestarts) {
  enum class End { Win, Fail, ReviveThenWin, ReviveThenFail };
  struct Case {
    const char* name;
    std::vector<End> ends;
    int stagesHeld;  ///< stages after which the booster is still there
  };
  // The second counted ending removes the booster. Two plain endings therefore hold it for one
  // stage, a revive offer followed by a loss still counts as one, and an offer followed by a win
  // uses up both in a single stage.
  const Case cases[] = {
      {"two wins", {End::Win, End::Win}, 1},
      {"two losses", {End::Fail, End::Fail}, 1},
      {"a revive offer and its loss count once", {End::ReviveThenFail, End::Win}, 1},
      {"a revive offer and a win count twice", {End::ReviveThenWin}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoosterGame w({}, Holding("Frost_Em_All", "Frost'em all", 0));
    ASSERT_EQ(w.boosters().ActiveName(), "Frost_Em_All");
    EXPECT_EQ(w.weaponMode(), "weapon_shot");
    EXPECT_EQ(w.badges(), (std::map<std::string, std::string>{{"Frost'em all", "LVL 0/2"}}));
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      // Fetched again for each stage, since the reload and relaunch at the end of the last one may
      // have replaced the user.
      User& user = w.user();
      user.RunGame();
      if (c.ends[i] == End::ReviveThenWin || c.ends[i] == End::ReviveThenFail) user.ShowRevive(nullptr);
      if (c.ends[i] == End::Fail || c.ends[i] == End::ReviveThenFail)
        user.Fail(false);
      else
        user.Finish(false);
      w.Reload();
      // `i` starts at 0: with stagesHeld = 1 the booster is there after the first stage and gone
      // after the second; with 0 it is gone after the first.
      const bool held = static_cast<int>(i) < c.stagesHeld;
      EXPECT_EQ(w.boosters().ActiveName(), held ? "Frost_Em_All" : "") << "after stage " << i + 1;
      w.Relaunch();
      EXPECT_EQ(w.boosters().ActiveName(), held ? "Frost_Em_All" : "") << "restarted after stage " << i + 1;
      EXPECT_EQ(w.weaponMode(), held ? "weapon_shot" : "default_throw");
      using Badges = std::map<std::string, std::string>;
      // The outer brackets are needed because the macro would take the comma inside the braces as
      // the start of another argument.
      EXPECT_EQ(w.badges(), (held ? Badges{{"Frost'em all", "LVL 1/2"}} : Badges{}));
      EXPECT_EQ(Prefs::GetString(PersistentKeys::kBooster), held ? "Frost_Em_All" : "");
      if (!held) break;
    }
  }
}

TEST(BoostersManager, AStoredNameTheGameDoesNotKnowLeavesTheKnife) {
  // Both the booster and its counter, at 1, are in the store; neither may come back, so the weapon
  // is the default and no badge is left.
  BoosterGame w({}, Holding("Laser_Sword", "Laser sword", 1));
  EXPECT_EQ(w.boosters().ActiveName(), "");
  EXPECT_EQ(w.weaponMode(), "default_throw");
  EXPECT_TRUE(w.badges().empty());
  // The offer's own needs: the two first offers by name, the hostages' booster by object name.
  EXPECT_GE(w.boosters().boosters.size(), 5u);
  EXPECT_TRUE(w.boosters().FindByBoosterName("Soul taker"));
  EXPECT_TRUE(w.boosters().FindByBoosterName("Frost'em all"));
  EXPECT_TRUE(w.boosters().FindByObjectName("Only_Headshots"));
}

TEST(UIBoosters, TheFirstOfferHoldsTheTwoNamedBoostersAndTheRandomPickGrantsSoulTaker) {
  // The number is only a label for the trace. Repeating the run makes it unlikely that a random
  // pick passes by luck.
  for (int seed = 0; seed < 3; ++seed) {
    SCOPED_TRACE(seed);
    BoosterGame w({{PersistentKeys::kStage, 6}});
    ASSERT_TRUE(w.screen().IsOpen());
    const auto tiles = w.tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0], "Soul taker");
    EXPECT_EQ(tiles[1], "Frost'em all");
    // A set drops repeats, so a size of three means the third tile differs from the two named
    // ones.
    EXPECT_EQ(std::set<std::string>(tiles.begin(), tiles.end()).size(), 3u);
    w.screen().WatchAD();  // no ad service in the test: granted at once
    w.screen().WatchAD(1);  // a second offer on the same visit gives nothing
    // The random pick is given 7 s to finish and close the screen, against 3 s for a chosen tile
    // in the next test.
    w.game->world.Simulate(7.0f);
    EXPECT_EQ(w.boosters().ActiveName(), "Soul_Taker");
    EXPECT_EQ(w.weaponMode(), "weapon_throw");
    EXPECT_EQ(w.badges(), (std::map<std::string, std::string>{{"Soul taker", "LVL 0/2"}}));
    // The last random win is kept by display name, while ActiveName uses the object name
    // "Soul_Taker".
    EXPECT_EQ(Prefs::GetString(PersistentKeys::kLastRecivedBooster), "Soul taker");
    EXPECT_EQ(Prefs::GetInt(PersistentKeys::kLastLevelWhenBoostersShown), 6);
    EXPECT_FALSE(w.screen().IsOpen());
    // Replayed after a loss, the stage does not offer again.
    w.user().RunGame();
    w.user().Fail(false);
    w.Reload();
    EXPECT_FALSE(w.screen().IsOpen());
  }
}

TEST(UIBoosters, AChosenBoosterReplacesTheOneInForceAndTheLastRandomWinIsNotOffered) {
  // The booster in force has one of its two endings used, so a count carried over to the new one
  // would show as "LVL 1/2".
  auto stored = Holding("Dynamite", "Dynamite", 1);
  stored[PersistentKeys::kLastRecivedBooster] = "Thunderbolt";
  BoosterGame w({{PersistentKeys::kStage, 11}}, stored);
  ASSERT_TRUE(w.screen().IsOpen());
  // Copied before the choice, because the name is still needed after the screen has closed.
  const auto tiles = w.tiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), "Thunderbolt"), 0);
  w.screen().WatchAD(2);
  w.game->world.Simulate(3.0f);
  // The third tile is not fixed, so the expected object name is looked up from whatever was
  // offered.
  const Booster* chosen = w.boosters().FindByBoosterName(tiles[2]);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(w.boosters().ActiveName(), chosen->name);
  EXPECT_EQ(w.badges(), (std::map<std::string, std::string>{{tiles[2], "LVL 0/2"}})) << "the old counter is gone";
  EXPECT_EQ(Prefs::GetString(PersistentKeys::kLastRecivedBooster), "Thunderbolt") << "only random wins are kept";
  EXPECT_FALSE(w.screen().IsOpen());
}

TEST(UIBoosters, ARefusedVideoLeavesTheScreenAsItWas) {
  struct Case {
    const char* name;
    AdPolicy policy;
    float watch;  ///< seconds before the close button; < 0: not pressed
  };
  const Case cases[] = {
      {"no video to show", AdPolicy::NoFill, -1.0f},
      {"the video fails to play", AdPolicy::FailDisplay, -1.0f},
      {"closed before its end", AdPolicy::Fill, 3.0f},
  };
  for (const Case& c : cases) {
    // -1 stands for WatchAD() without an argument, the random pick; 0 is the first tile. Both have
    // to survive all three refusals.
    for (int button : {-1, 0}) {  // the random button, a tile's button
      SCOPED_TRACE(std::string(c.name) + (button < 0 ? ", random" : ", tile"));
      BoosterGame w({{PersistentKeys::kStage, 16}});
      // The service is installed before the ADManager is created, and the 3 s after that give the
      // manager time to start before a button is pressed.
      LocalAdService& ads = UseLocalAds({.policy = c.policy, .autoCloseSeconds = -1.0f});
      w.game->world.Create("ADManager").AddComponent<ADManager>();
      w.game->world.Simulate(3.0f);
      if (button < 0)
        w.screen().WatchAD();
      else
        w.screen().WatchAD(button);
      // Only the video that really plays has something to close; the other two cases fail by
      // themselves.
      if (c.watch >= 0.0f) {
        w.game->world.Simulate(c.watch);
        ads.PressClose();
      }
      w.game->world.Simulate(5.0f);
      EXPECT_EQ(w.boosters().ActiveName(), "");
      EXPECT_TRUE(w.badges().empty());
      EXPECT_TRUE(w.screen().IsOpen());
      // The offer is not used up and both groups of buttons respond again, so the player can try
      // once more.
      EXPECT_FALSE(w.screen().offerTaken());
      EXPECT_TRUE(w.screen().getButtonGroup->interactable());
      EXPECT_TRUE(w.screen().SpecificSelectButtons->interactable());
      // Stage 16 must not be recorded as shown, as nothing was granted. The default of 0 covers a
      // key that was never written.
      EXPECT_NE(Prefs::GetInt(PersistentKeys::kLastLevelWhenBoostersShown, 0), 16);
    }
  }
}

}  // namespace
