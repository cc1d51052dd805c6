// The designers' panel in the real game scene, stepped by hand: when it is
// on the start menu, and what each of its buttons does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/enemy.h"
#include "core/persistent_keys.h"
#include "fighter/fighter.h"
#include "fighter/follow.h"
#include "platform/ads/local_ads.h"
#include "platform/engine/state_report.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/boosters_manager.h"
#include "services/ad_manager.h"
#include "stages/level.h"
#include "tests/core/game_world.h"
#include "ui/ui_debug.h"
#include "ui/ui_manager.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;
using HyperCasual::Core::Settings;

// The game scene on a fresh install, its start screen in view. `tune` edits a
// copy of the shipped tuning values before the scene's first frame.
struct StartMenu {
  explicit StartMenu(bool option, const std::function<void(Settings&)>& tune = {}) {
    UIDebug::forceShown = option;
    game.emplace(dir.path());
    auto tuned = std::make_shared<Settings>(user().tuning());
    if (tune) tune(*tuned);
    user().settings = AssetRef<Settings>("Settings/GameSettings", tuned);
    game->world.Simulate(1.0f);  // past the start fade
  }
  ~StartMenu() {
    game->Quit();
    UIDebug::forceShown = false;
  }
  User& user() { return game->user(); }
  UIDebug& debug() { return *user().UIManager->debugModule; }
  const Settings& tuning() { return user().tuning(); }
  std::string value(const Ref<Text>& label) { return label ? label->text() : "(no label)"; }
  bool stateShowsPanel() {
    const nlohmann::json state = StateReport::Build();
    return state.value("debugPanel", false);
  }

  TempDataDir dir;
  std::optional<GameWorld> game;
};

TEST(UIDebug, ShownByTheTuningFlagOrTheOptionAndGoneWhenTheRunStarts) {
  struct Case {
    bool flag;
    bool option;
    bool shown;
  };
  for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                       Case{true, true, true}}) {
    SCOPED_TRACE(::testing::Message() << "flag " << c.flag << ", option " << c.option);
    StartMenu menu(c.option, [&](Settings& s) { s.debug = c.flag; });
    EXPECT_EQ(menu.debug().Shown(), c.shown);
    EXPECT_EQ(menu.stateShowsPanel(), c.shown);
    // The panel leaves at once with the start menu; its component stays,
    // since the chosen camera preset is read from it.
    menu.user().RunGame();
    EXPECT_FALSE(menu.debug().Shown());
    EXPECT_FALSE(menu.stateShowsPanel());
    menu.game->world.Simulate(0.5f);
    ASSERT_TRUE(menu.user().UIManager->debugModule);
  }
}

TEST(UIDebug, CameraButtonCyclesThePresetsIntoTheFollowingCamera) {
  const std::vector<Settings::CameraPreset> presets = {
      {{0, 1.6f, 0}, {10, 0, 0}, {}}, {{0, 3, -2}, {25, 5, 0}, {}}, {{1, 6, -5}, {40, -10, 2}, {}}};
  StartMenu menu(true, [&](Settings& s) { s.presets = presets; });
  Follow& camera = *menu.user().UIManager->userCamera;
  EXPECT_FALSE(menu.debug().devCameraChanged);
  for (const int expected : {1, 2, 0}) {
    SCOPED_TRACE(expected);
    menu.debug().ChangeCameraDev();
    EXPECT_TRUE(menu.debug().devCameraChanged);
    EXPECT_EQ(menu.debug().devCameraPreset, expected);
    EXPECT_EQ(camera.positionOffset, presets[expected].position);
    EXPECT_EQ(camera.eulerOffset, presets[expected].rotation);
    EXPECT_EQ(menu.value(menu.debug().cameraValue), std::to_string(expected + 1) + "/3");
  }
}

TEST(UIDebug, SkipButtonReloadsTheSceneOnTheNextStageUnpaid) {
  StartMenu menu(true);
  const int coins = menu.user().moneys;
  ASSERT_EQ(menu.user().currentStage, 0);
  // Pressed as a player would, by its object name.
  Button* skip = nullptr;
  for (Button* b : SceneManager::FindAll<Button>())
    if (b->sceneObject().name() == "DebugSkipButton") skip = b;
  ASSERT_TRUE(skip);
  skip->Press();
  menu.game->world.Simulate(1.0f);
  EXPECT_EQ(menu.user().currentStage, 1);
  EXPECT_EQ(menu.user().moneys, coins);
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kStage, 0), 1);
  // The new scene's panel is back at its first choices.
  EXPECT_TRUE(menu.debug().Shown());
  EXPECT_EQ(menu.debug().devCameraPreset, 0);
}

// "Big" anywhere in an enemy's object name makes it a big one: each colour
// button paints only its own kind, and the colours wrap.
TEST(UIDebug, ColourButtonsPaintNormalAndBigEnemiesApart) {
  const std::vector<Color> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  StartMenu menu(true, [&](Settings& s) { s.debugEnemyColors = colours; });
  std::vector<Enemy*> enemies = SceneManager::FindAll<Enemy>();
  ASSERT_GE(enemies.size(), 3u);
  enemies[1]->sceneObject().SetName("GuardBigOne");
  enemies[2]->sceneObject().SetName("Big");
  auto bodyColour = [](Enemy* e) { return e->mesh.at(0)->material().color(); };
  const Color before = bodyColour(enemies[1]);

  menu.debug().ChangeBodyColor();
  EXPECT_EQ(bodyColour(enemies[0]), colours[1]);
  EXPECT_EQ(bodyColour(enemies[1]), before);
  menu.debug().ChangeBigEnemyColor();
  menu.debug().ChangeBigEnemyColor();
  EXPECT_EQ(bodyColour(enemies[0]), colours[1]);
  EXPECT_EQ(bodyColour(enemies[1]), colours[2]);
  EXPECT_EQ(bodyColour(enemies[2]), colours[2]);
  menu.debug().ChangeBigEnemyColor();
  EXPECT_EQ(menu.debug().bigEnemyColorPreset, 0);
  EXPECT_EQ(bodyColour(enemies[1]), colours[0]);
  EXPECT_EQ(menu.value(menu.debug().bigEnemyColorValue), "1/3");
  EXPECT_EQ(menu.debug().bigEnemyColorSwatch->color(), colours[0]);
  EXPECT_EQ(menu.debug().enemyColorSwatch->color(), colours[1]);
  for (Enemy* e : enemies)
    for (const Ref<MeshRenderer>& body : e->mesh) {
      if (body) {
        EXPECT_EQ(body->material().color(), bodyColour(e)) << e->sceneObject().name();
      }
    }
}

TEST(UIDebug, StyleButtonSwitchesTheStageLookAndWraps) {
  StartMenu menu(true);
  const std::size_t styles = menu.tuning().styles.size();
  ASSERT_GE(styles, 2u);
  menu.debug().ChangeBackgroundColor();
  EXPECT_EQ(menu.debug().backgroundPreset, 1);
  EXPECT_EQ(RenderSettings::fogColor, menu.tuning().styles[1].fogColor);
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity, menu.tuning().styles[1].fogDensity);
  for (std::size_t i = 1; i < styles; ++i) menu.debug().ChangeBackgroundColor();
  EXPECT_EQ(menu.debug().backgroundPreset, 0);
}

TEST(UIDebug, KnifeButtonPutsANewKnifeInTheHand) {
  StartMenu menu(true);
  Fighter& fighter = *menu.user().fighter;
  ASSERT_TRUE(fighter.currentShell);
  const Ref<SceneObject> old = fighter.currentShell;
  menu.debug().ChangeKnife();
  menu.game->world.Frame();
  ASSERT_TRUE(fighter.currentShell);
  EXPECT_NE(fighter.currentShell.Get(), old.Get());
  EXPECT_FALSE(old);  // the old one is gone, not left in the hand
}

// The booster button applies the stored number and moves it on, across
// scene loads: booster 0, 1, ..., the last, none, 0 again. A stored number
// the list no longer has starts the cycle over.
TEST(UIDebug, BoosterButtonCyclesTheBoostersThroughNone) {
  struct Case {
    int stored;  ///< -2: nothing stored
    std::vector<std::string> applied;
  };
  for (const Case& c : {Case{-2, {"0", "1", "2", "3", "", "0"}}, Case{9, {"0", "1"}}, Case{-7, {"0"}},
                        Case{3, {"3", "", "0"}}}) {
    SCOPED_TRACE(c.stored);
    TempDataDir store;
    if (c.stored != -2) game_testing::StoreInts(store.path(), {{PersistentKeys::kNumBuster, c.stored}});
    UIDebug::forceShown = true;
    GameWorld game(store.path());
    game.world.Simulate(1.0f);
    BoostersManager& manager = *BoostersManager::instance;
    ASSERT_GE(manager.boosters.size(), 4u);
    manager.boosters.resize(4);
    std::vector<std::string> names;
    for (const auto& b : manager.boosters) names.push_back(b->name);
    UIDebug& debug = *game.user().UIManager->debugModule;
    for (std::size_t i = 0; i < c.applied.size(); ++i) {
      SCOPED_TRACE(i);
      debug.ChangeBuster();
      game.world.Frame();
      const std::string expected = c.applied[i].empty() ? "" : names[std::stoul(c.applied[i])];
      EXPECT_EQ(manager.ActiveName(), expected);
      // None gives the knife back at once.
      if (expected.empty()) {
        EXPECT_EQ(game.user().fighter->WeaponModeName(), "default_throw");
      }
    }
    game.Quit();
    UIDebug::forceShown = false;
  }
}

TEST(UIDebug, AdsButtonFlipsTheSwitchAndTakesTheBannerAway) {
  UseLocalAds();
  StartMenu menu(true);
  SceneObject& holder = SceneManager::ActiveScene().CreateObject("ADManager");
  ADManager& ads = holder.AddComponent<ADManager>();
  menu.game->world.Simulate(0.5f);  // the service starts
  if (!ads.bannerShowed) ads.CreateBanner();
  ASSERT_TRUE(ads.bannerShowed);
  menu.debug().ToggleAds();
  EXPECT_FALSE(ads.enableAds);
  EXPECT_FALSE(ads.bannerShowed);
  EXPECT_EQ(menu.value(menu.debug().adsValue), "off");
  menu.debug().ToggleAds();
  EXPECT_TRUE(ads.enableAds);
  EXPECT_FALSE(ads.bannerShowed);
  EXPECT_EQ(menu.value(menu.debug().adsValue), "on");
  DestroyNow(&holder);
  Ads::Use(nullptr);
}

}  // namespace
