// The notices of a run and the flying coins, in the real game scene stepped
// by hand: what each shows, how pickups and kills add up, and that their
// lifetimes are real seconds under slow motion.
#include <gtest/gtest.h>

#include <string>

#include "characters/player.h"
#include "platform/haptics/haptics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "stages/level.h"
#include "tests/core/game_world.h"
#include "ui/ui_effects.h"
#include "ui/ui_fly_coin.h"
#include "ui/ui_manager.h"
#include "ui/ui_popups.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

struct RunningStage {
  RunningStage() : game(dir.path()) {
    game.world.Simulate(1.0f);
    game.user().RunGame();
    game.world.Simulate(0.5f);
  }
  ~RunningStage() {
    Time::SetTimeScale(1.0f);
    game.Quit();
  }
  User& user() { return game.user(); }
  UIPopups& popups() { return *user().UIManager->popupsModule; }
  // Real seconds, whatever the time scale.
  void Wait(float seconds) { game.world.Simulate(seconds); }
  int ActiveRisingLabels() {
    int n = 0;
    for (const auto& child : popups().addPointsText->transform().parent()->sceneObject().children())
      if (child->name() == "RisingLabel" && child->activeSelf()) ++n;
    return n;
  }
  int RisingLabels() {
    int n = 0;
    for (const auto& child : popups().addPointsText->transform().parent()->sceneObject().children())
      n += child->name() == "RisingLabel";
    return n;
  }

  TempDataDir dir;
  GameWorld game;
};

std::string CoinLabel(UIPopups& p) { return p.coinsPickup->GetComponentInChildren<Text>(true)->text(); }

// Pickups close together add up into one label; a later one starts over.
// The label's life is counted in real seconds, so slow motion changes nothing.
TEST(UIPopups, CoinPickupsCloseTogetherAddUpInRealTime) {
  for (const float timeScale : {1.0f, 0.1f}) {
    SCOPED_TRACE(timeScale);
    RunningStage stage;
    Time::SetTimeScale(timeScale);
    const int before = stage.user().moneys;
    stage.user().AddCoins(2);
    EXPECT_EQ(CoinLabel(stage.popups()), "+2");
    stage.Wait(0.5f);
    stage.user().AddCoins(3);
    EXPECT_EQ(CoinLabel(stage.popups()), "+5");
    stage.Wait(0.6f);
    EXPECT_FLOAT_EQ(stage.popups().coinsPickup->alpha(), 1.0f);
    stage.Wait(1.5f);  // gone after its second of rest and the fade
    EXPECT_FLOAT_EQ(stage.popups().coinsPickup->alpha(), 0.0f);
    stage.user().AddCoins(4);
    EXPECT_EQ(CoinLabel(stage.popups()), "+4");
    EXPECT_EQ(stage.user().moneys, before + 9);
  }
}

// Each kill scores; kills within the counter's punch grow as a combo.
TEST(UIPopups, KillsScoreAsACombo) {
  struct Case {
    const char* name;
    float timeScale;
    std::vector<float> gaps;  ///< real seconds before each kill
    int points;
    int lastCombo;
  };
  const Case cases[] = {
      {"one kill", 1.0f, {0.0f}, 1, 1},
      {"quick kills", 1.0f, {0.0f, 0.3f, 0.3f}, 1 + 2 + 3, 3},
      {"a pause breaks it", 1.0f, {0.0f, 0.3f, 1.0f, 0.2f}, 1 + 2 + 1 + 2, 2},
      // The window is real time: slow motion neither stretches nor shrinks it.
      {"slow motion, quick", 0.1f, {0.0f, 0.3f}, 1 + 2, 2},
      {"slow motion, apart", 0.1f, {0.0f, 1.0f}, 1 + 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningStage stage;
    ASSERT_TRUE(Level::instance);
    Time::SetTimeScale(c.timeScale);
    for (const float gap : c.gaps) {
      stage.Wait(gap);
      Level::instance->CountEnemyKill();
    }
    EXPECT_EQ(stage.popups().points, c.points);
    EXPECT_EQ(stage.popups().pointsCombo, c.lastCombo);
    EXPECT_EQ(stage.popups().pointsText->text(), std::to_string(c.points));
  }
}

// Rising labels end inactive and are used again; the ruby label only shows
// when its caller asks for it.
TEST(UIPopups, RisingLabelsAreDeactivatedAndReused) {
  RunningStage stage;
  stage.user().AddRuby(1, false);
  EXPECT_EQ(stage.ActiveRisingLabels(), 0);
  stage.user().AddRuby(1, true);
  stage.user().AddRuby(1, true);
  EXPECT_EQ(stage.ActiveRisingLabels(), 2);
  stage.Wait(0.8f);
  EXPECT_EQ(stage.ActiveRisingLabels(), 0);
  EXPECT_EQ(stage.RisingLabels(), 2);  // kept, not destroyed
  stage.user().AddRuby(1, true);
  EXPECT_EQ(stage.ActiveRisingLabels(), 1);
  EXPECT_EQ(stage.RisingLabels(), 2);
}

TEST(UIPopups, APointLabelSitsOverItsWorldPoint) {
  RunningStage stage;
  Camera& camera = *stage.user().UIManager->mainCamera;
  const Vec3 world = camera.transform().position() + camera.transform().forward() * 6.0f + Vec3(1.0f, 0.5f, 0.0f);
  stage.popups().CountOneAtPoint(world);
  stage.game.world.Frame();
  Text* label = nullptr;
  for (const auto& child : stage.popups().addPointsText->transform().parent()->sceneObject().children())
    if (child->name() == "RisingLabel") label = child->GetComponent<Text>();
  ASSERT_TRUE(label);
  const Vec3 screen = camera.WorldToScreenPoint(world);
  const Vec3 at = label->transform().position();
  // One frame of its rise (35 over 0.7 s) has moved it up a little.
  EXPECT_NEAR(at.x, screen.x, 2.0f);
  EXPECT_NEAR(at.y, screen.y, 6.0f);
}

TEST(UIPopups, NearMissShowsTheSameTextWhateverItsArgument) {
  for (const int combo : {0, 1, 7, -3}) {
    SCOPED_TRACE(combo);
    RunningStage stage;
    Text& text = *stage.popups().ComboText;
    stage.popups().AddCombo(combo);
    EXPECT_EQ(text.text(), "NEAR\nMISS!");
    stage.Wait(0.5f);
    EXPECT_FLOAT_EQ(text.alpha(), 1.0f);
    stage.Wait(1.0f);
    EXPECT_FLOAT_EQ(text.alpha(), 0.0f);
  }
}

// The bar comes up with the Fighter's fever mode, is punched again when it is
// renewed, and goes once the time has run out.
TEST(UIPopups, TheFeverBarFollowsTheFightersFeverTime) {
  RunningStage stage;
  Player& player = *stage.user().player;
  UIPopups& popups = stage.popups();
  EXPECT_FALSE(popups.feverModeGroup->sceneObject().activeSelf());
  player.FeverMode(3.0f, false);
  stage.Wait(0.5f);
  EXPECT_TRUE(popups.feverModeON);
  EXPECT_TRUE(popups.feverModeGroup->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(popups.feverModeGroup->alpha(), 1.0f);
  player.feverModeTime = 5.0f;  // renewed for longer: the bar's range grows
  stage.Wait(0.1f);
  EXPECT_FLOAT_EQ(popups.feverModeSlider->maxValue(), 5.0f);
  EXPECT_FLOAT_EQ(popups.feverModeSlider->value(), 5.0f);
  player.feverModeTime = 0.0f;
  stage.Wait(0.5f);
  EXPECT_FALSE(popups.feverModeON);
  EXPECT_FLOAT_EQ(popups.feverModeGroup->alpha(), 0.0f);
}

TEST(UIEffects, TheCoinsShownForAReward) {
  const std::pair<int, int> cases[] = {{0, 0},    {1, 1},     {9, 9},    {10, 10}, {39, 10},
                                       {40, 15},  {499, 15},  {500, 25}, {1000, 25}};
  for (const auto& [coins, shown] : cases) EXPECT_EQ(UIEffects::ShownCoins(coins), shown) << coins;
}

TEST(UIEffects, FlyingCoinsLandInTheCounterAndAreReused) {
  RunningStage stage;
  UIManager& ui = *stage.user().UIManager;
  UIEffects& effects = *ui.effects;
  auto flying = [&effects](bool activeOnly) {
    int n = 0;
    for (const auto& child : effects.sceneObject().children())
      if (child->name() == "FlyingCoin" && (!activeOnly || child->activeSelf())) ++n;
    return n;
  };
  RectTransform& from = stage.popups().pointsText->rectTransform();
  RectTransform& to = ui.coinsIcon->rectTransform();

  Haptics::ResetCounts();
  effects.FlyCoins(from, to, 0, 1.0f, nullptr, 0.1f, std::nullopt, 0.0f, 0.0f);
  stage.Wait(1.5f);
  EXPECT_EQ(Haptics::TotalCount(), 0);  // nothing at all for no coins
  EXPECT_EQ(flying(false), 0);

  effects.FlyCoins(from, to, 1000, 1.0f, nullptr, 0.1f, std::nullopt, 20.0f, 0.0f);
  stage.Wait(0.1f);
  EXPECT_EQ(flying(true), 25);
  stage.Wait(1.5f);
  EXPECT_EQ(flying(true), 0);
  // Each coin pulses as it lands, after the pulse of the start.
  EXPECT_GE(Haptics::Count(Haptics::Strength::Light), 26);

  effects.FlyCoins(from, to, 3, 1.0f, nullptr, 0.1f, std::nullopt, 0.0f, 90.0f);
  stage.Wait(0.1f);
  EXPECT_EQ(flying(true), 3);
  EXPECT_EQ(flying(false), 25);  // the landed coins flew again
}

// A burst from a picture lands on the coin counter, whose label then counts
// up to the balance.
TEST(UIFlyCoin, ABurstFliesIntoTheCoinCounter) {
  RunningStage stage;
  UIManager& ui = *stage.user().UIManager;
  UIEffects& effects = *ui.effects;
  SceneObject& source = stage.game.world.Create("Reward", &effects.transform());
  auto& rect = source.AddComponent<RectTransform>();
  rect.SetSizeDelta({120, 120});
  rect.SetAnchoredPosition({-200, -300});
  auto& picture = source.AddComponent<Image>();
  auto& fly = source.AddComponent<UIFlyCoin>();
  fly.image = picture;
  stage.game.world.Frame();

  // The place worked out for the counter is the counter's centre.
  RectTransform& counter = ui.coinsIcon->rectTransform();
  SceneObject& probe = stage.game.world.Create("Probe", &effects.transform());
  auto& probeRect = probe.AddComponent<RectTransform>();
  probeRect.SetAnchoredPosition(effects.PositionOf(counter));
  stage.game.world.Frame();
  const UiRect c = counter.rect();
  const Vec3 centre = counter.transform().TransformPoint({c.x + c.width * 0.5f, c.y + c.height * 0.5f, 0.0f});
  EXPECT_NEAR(probe.transform().position().x, centre.x, 0.5f);
  EXPECT_NEAR(probe.transform().position().y, centre.y, 0.5f);

  stage.user().moneys += 12;
  fly.FlyCoins(12);
  stage.Wait(0.1f);
  int flying = 0;
  for (const auto& child : effects.sceneObject().children())
    flying += child->name() == "FlyingCoin" && child->activeSelf();
  EXPECT_EQ(flying, 10);
  stage.Wait(2.5f);
  EXPECT_EQ(ui.coinsText->text(), std::to_string(stage.user().moneys));
}

}  // namespace
