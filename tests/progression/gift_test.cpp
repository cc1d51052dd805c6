// The skin bar of the win panel and the gift that follows a full bar, in the
// real game scene stepped by hand: where the bar starts and how far a win
// moves it, one completion per step whatever bars draw it, and every way out
// of the gift (declined, opened, a failed video) ending in the next stage.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "core/persistent_keys.h"
#include "platform/math/functions.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/ui_exposed_gift.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_slot.h"
#include "progression/ui_skin_progress.h"
#include "tests/core/game_world.h"
#include "ui/ui_finish.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

// A running stage over a store with `stage` stages won and `special` as the
// owned skins of the level skins' tab.
struct WinWorld {
  explicit WinWorld(int stage = 0, const std::string& special = "") {
    Prefs::Open(dir.path());
    Prefs::SetInt(PersistentKeys::kStage, stage);
    if (!special.empty()) Prefs::SetString(std::string(PersistentKeys::kShopDataPrefix) + "Special", special);
    Prefs::Flush();
    Prefs::Close();
    game.emplace(dir.path());
    game->world.Simulate(1.0f);
    user().gameIsRunning = true;
  }
  ~WinWorld() { game->Quit(); }

  User& user() { return game->user(); }
  UIFinish& finish() { return *user().UIManager->finishModule; }
  UISkinProgress& bar() { return *finish().skinProgress; }
  UIExposedGift& gift() { return *finish().skinScreen; }
  UIShopItem& skin(const std::string& name) { return *UIShop::FindSkin(name); }
  void Simulate(float seconds) { game->world.Simulate(seconds); }

  TempDataDir dir;
  std::optional<GameWorld> game;
};

TEST(UISkinProgress, TheBarStartsAtTheStagesWonTowardsTheNextLevelSkinAndAWinAddsItsShare) {
  // Level skins: candy 3, carrot 6, pizza 10, bone 15, neon 20, ice 25.
  struct Case {
    const char* name;
    int stage;            // stages won before this win
    std::string special;  // owned skins of the level skins' tab
    bool shown;
    std::string skin;     // the skin the bar fills towards
    std::string before, after;
  };
  const Case cases[] = {
      {"first win", 0, "", true, "candy", "0%", "33%"},
      {"second win", 1, "", true, "candy", "33%", "67%"},
      {"past the first skin", 3, "candy,", true, "carrot", "0%", "33%"},
      {"last stretch", 24, "candy,carrot,pizza,bone,neon,", true, "ice", "80%", "100%"},
      // A skin had out of order (from a chest) is no start for an earlier one.
      {"later skin had first", 1, "pizza,", true, "candy", "33%", "67%"},
      {"every level skin had", 30, "candy,carrot,pizza,bone,neon,ice,", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinWorld w(c.stage, c.special);
    w.user().Finish(true);
    ASSERT_EQ(w.bar().sceneObject().activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(w.bar().currentSkin, c.skin);
    EXPECT_EQ(w.bar().itemProgress->text(), c.before);
    w.Simulate(2.6f);
    EXPECT_EQ(w.bar().itemProgress->text(), c.after);
    EXPECT_EQ(RoundToEven(Prefs::GetFloat(PersistentKeys::kUISkinProgress) * 100.0f), std::stoi(c.after));
  }
}

// However many bars draw the progress, a step answers once: at full or past it.
TEST(UISkinProgress, AStepEndingFullHandsTheSkinOverOnceWhateverBarsDrawIt) {
  struct Case {
    const char* name;
    float start, step;
    bool fill, slider;
    int completions;
    const char* shown;  // the label at the end of the step
    float stored;
  };
  const Case cases[] = {
      {"short of full", 0.0f, 1.0f / 3.0f, true, false, 0, "33%", 1.0f / 3.0f},
      {"thirds add up to full", 2.0f / 3.0f, 1.0f / 3.0f, true, false, 1, "100%", 1.0f},
      {"fill and slider", 2.0f / 3.0f, 1.0f / 3.0f, true, true, 1, "100%", 1.0f},
      {"no bar drawn", 2.0f / 3.0f, 1.0f / 3.0f, false, false, 1, "67%", 1.0f},
      {"already full", 1.0f, 0.2f, true, false, 1, "100%", 1.2f},
      {"past full on a slider", 0.9f, 0.3f, false, true, 1, "100%", 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinWorld w;
    SceneObject& holder = w.game->world.scene().CreateObject("Bar");
    auto& bar = holder.AddComponent<UISkinProgress>();
    bar.itemProgress = holder.AddComponent<Text>();
    if (c.fill) bar.itemFill = w.game->world.scene().CreateObject("Fill", &holder.transform()).AddComponent<Image>();
    if (c.slider) bar.itemSliderFill = w.game->world.scene().CreateObject("Slider", &holder.transform()).AddComponent<Slider>();
    int completions = 0;
    std::string handed;
    bar.onProgressComplete.Add([&](HC::Core::ISkin& skin) {
      ++completions;
      handed = skin.GetName();
    });
    bar.InitializeProgress(c.start, c.step, w.skin("candy"));
    bar.ProgressNext(0.75f, false);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(PersistentKeys::kUISkinProgress), c.stored);  // at once, unclamped
    w.Simulate(1.0f);
    EXPECT_EQ(completions, c.completions);
    if (c.completions) {
      EXPECT_EQ(handed, "candy");
    }
    EXPECT_EQ(bar.itemProgress->text(), c.shown);
    EXPECT_FLOAT_EQ(bar.itemProgressValue, c.stored);
  }
}

// The win that fills the bar: the gift comes in place of the continue
// button; declined, opened or with a failed video it closes once and the
// next stage loads once.
TEST(UIExposedGift, EveryWayOutClosesOnceAndLoadsTheNextStage) {
  struct Case {
    const char* name;
    void (*leave)(WinWorld&);
    bool owned;
  };
  const Case cases[] = {
      {"declined", [](WinWorld& w) {
         Button& decline = *w.gift().noThanks->GetComponent<Button>();
         decline.Press();  // too early: the link is not there yet
         EXPECT_TRUE(w.gift().IsOpen());
         w.Simulate(2.0f);
         EXPECT_FALSE(decline.IsInteractable());
         w.Simulate(1.2f);
         EXPECT_TRUE(decline.IsInteractable());
         decline.Press();
       }, false},
      {"opened", [](WinWorld& w) {
         w.Simulate(1.0f);
         w.gift().adButton->button->Press();  // ads are off here: the video is granted
       }, true},
      {"video failed", [](WinWorld& w) { w.gift().OpenGift(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinWorld w(2);
    int closes = 0;
    w.gift().onGiftClose.Add([&closes] { ++closes; });
    const int loads = SceneManager::LoadCount();
    w.user().Finish(true);
    w.Simulate(2.0f);
    EXPECT_FALSE(w.gift().IsOpen());
    w.Simulate(0.5f);  // the bar has filled
    ASSERT_TRUE(w.gift().IsOpen());
    EXPECT_EQ(w.bar().itemProgress->text(), "100%");
    EXPECT_EQ(w.gift().treasureNameText->text(), "CANDY");
    EXPECT_TRUE(w.gift().temporalTreasurePreview);  // the knife turns on the stand
    // No continue button: the panel moves on through the gift alone.
    EXPECT_FLOAT_EQ(w.finish().winButton->transform().localScale().x, 0.0f);
    w.finish().WinNext();
    c.leave(w);
    if (c.owned) {
      w.Simulate(0.7f);  // the reveal, before the screen closes
      EXPECT_TRUE(w.skin("candy").unlocked);
      EXPECT_EQ(w.user().UIManager->shop->SelectedSlot()->item.name, "candy");
      EXPECT_EQ(closes, 0);
    }
    w.Simulate(4.0f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(SceneManager::LoadCount(), loads + 1);
    EXPECT_EQ(w.user().currentStage, 3);
    EXPECT_EQ(w.skin("candy").unlocked, c.owned);
    EXPECT_EQ(w.skin("candy").switchedFromLevelToVideo, !c.owned);  // a declined skin is one video away next time
  }
}

// The box hops while it waits, throws its lid off when opened and its parts
// shrink away; shown again it is whole.
TEST(UIExposedGift, TheBoxOpensAndIsWholeTheNextTimeItShows) {
  WinWorld w;
  UIExposedGift& gift = w.gift();
  Transform& parts = gift.gift->transform().GetChild(0).GetChild(0);
  Transform* lid = parts.Find("Lid");
  ASSERT_TRUE(lid);
  const Vec3 lidRest = lid->localPosition();
  const Vec3 boxScale = parts.Find("Box")->localScale();
  gift.EnableGift(&w.skin("carrot"));
  w.Simulate(1.0f);
  EXPECT_FLOAT_EQ(gift.gift->transform().localScale().x, 2.0f);
  gift.OpenGift(true);
  w.Simulate(0.5f);
  EXPECT_GT(lid->localPosition().y, lidRest.y + 0.3f);
  w.Simulate(1.5f);
  EXPECT_LT(parts.Find("Box")->localScale().x, boxScale.x);
  w.Simulate(3.0f);
  EXPECT_FALSE(gift.sceneObject().activeSelf());
  EXPECT_FALSE(gift.temporalTreasurePreview);

  gift.EnableGift(&w.skin("pizza"));
  w.Simulate(1.0f);
  EXPECT_TRUE(gift.gift->activeSelf());
  EXPECT_EQ(parts.Find("Box")->localScale(), boxScale);
  EXPECT_NEAR(lid->localPosition().y, lidRest.y, 0.05f);
  EXPECT_EQ(gift.treasureNameText->text(), "PIZZA");
}

}  // namespace
