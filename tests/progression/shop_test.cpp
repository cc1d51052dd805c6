// The knife shop in the real game scene stepped by hand: buying, videos,
// level skins, selection and the knife the Fighter throws, the stored
// strings after a save and what damaged ones load as.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/persistent_keys.h"
#include "fighter/fighter.h"
#include "platform/math/random.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_slot.h"
#include "tests/characters/log_lines.h"
#include "tests/core/game_world.h"
#include "ui/ui_effects.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

using Stored = std::map<std::string, std::string>;

// The game scene over a store holding `strings` and `coins`.
struct ShopWorld {
  // The strings have to be on disk before the game starts, because the shop takes its state from
  // them while loading. The store is therefore filled, flushed and closed first, and the game then
  // opens the same directory.
  explicit ShopWorld(const Stored& strings = {}, int coins = 50) {
    Prefs::Open(dir.path());
    for (const auto& [key, value] : strings) Prefs::SetString(key, value);
    Prefs::SetInt(PersistentKeys::kMoneys, coins);
    Prefs::Flush();
    Prefs::Close();
    game.emplace(dir.path());
    game->world.Simulate(1.0f);  // past the start fade
  }
  ~ShopWorld() { game->Quit(); }

  UIShop& shop() { return *game->user().UIManager->shop; }
  User& user() { return game->user(); }
  UIShopSlot& slot(const std::string& name) {
    UIShopSlot* s = shop().GetItemSlot(name);
    EXPECT_TRUE(s) << name;
    return *s;
  }
  // A set compares by name in sorted order, so the tests don't depend on how the slots are spread
  // over tabs and pages.
  std::set<std::string> owned() {
    std::set<std::string> names;
    for (UIShopSlot* s : shop().GetAllSlots(false))
      if (s->item.unlocked) names.insert(s->item.name);
    return names;
  }
  // With nothing selected this gives an empty name, so a comparison fails with a readable message
  // instead of following a null slot.
  std::string selected() { return shop().SelectedSlot() ? shop().SelectedSlot()->item.name : ""; }
  /// Opens the shop on a category and page.
  void Open(int category = 0, int page = 0) {
    shop().Show();
    shop().ChangeCategory(category);
    shop().SwipePage(page);
    game->world.Simulate(0.5f);
  }
  /// A purchase with coins and its highlight run to the end.
  void BuyWithCoins() {
    // Buy only starts the pick, and isRunning stays true while the highlight moves. Four seconds
    // outlast that run, so the outcome can be checked right after this helper. When Buy refuses,
    // the time just passes.
    shop().Buy(true);
    game->world.Simulate(4.0f);
  }

  // Declared before the game, so it is destroyed after it: the directory has to outlive the game
  // that stores its data there.
  TempDataDir dir;
  std::optional<GameWorld> game;
};

TEST(UIShop, AFreshStartOwnsAndHoldsOnlyTheKitchenKnife) {
  ShopWorld w;
  EXPECT_EQ(w.owned(), std::set<std::string>{"default"});
  EXPECT_EQ(w.selected(), "default");
  EXPECT_EQ(w.shop().categories.size(), 3u);
  // Four tiles a page on six pages, which matches the six steps that ShopDataPrices holds.
  EXPECT_EQ(w.shop().GetAllSlots(false).size(), 24u);
  // Page 0 of the first tab starts at its second price, every other page at its first.
  EXPECT_EQ(w.shop().categories[0].pages[0].currentPriceID, 1);
  EXPECT_EQ(w.shop().categories[0].pages[1].currentPriceID, 0);
  // This page charges 150 at step 1, then 300 at step 2 and 600 at step 3.
  EXPECT_EQ(w.shop().categories[0].pages[0].GetActualPrice(), 150);
  ASSERT_TRUE(w.user().fighter->shellPrefab);
  // The skin's name and its prefab differ: "default" is stored and compared, while the knife
  // itself is loaded from "kitchen".
  EXPECT_EQ(w.user().fighter->shellPrefab.path(), "Knives/Skins/kitchen");
}

TEST(UIShop, EachPurchaseCostsThePagesNextPriceAndShortCoinsBuyNothing) {
  struct Case {
    int coins;
    int purchases;
    int owned;     // skins of the first page afterwards
    int coinsLeft;
    int nextStep;
  };
  // The last case pays 150 + 300 + 600 = 1050 out of 2000, which leaves 950. Its fourth purchase
  // finds no skin left and takes nothing.
  const Case cases[] = {
      {149, 1, 1, 149, 1},   // short: refused, nothing taken
      {150, 1, 2, 0, 2},
      {450, 2, 3, 0, 3},     // 150 + 300
      {2000, 4, 4, 950, 4},  // 150 + 300 + 600, then the page is sold out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // A new world for each case, since skins, coins and the price step would otherwise carry over.
    ShopWorld w(Stored{}, c.coins);
    w.Open();
    for (int i = 0; i < c.purchases; ++i) w.BuyWithCoins();
    int owned = 0;
    // Skins are counted, not named, because the pick between skins of equal weight is random.
    for (UIShopSlot* s : w.shop().GetPageSlots(0, 0)) owned += s->item.unlocked ? 1 : 0;
    EXPECT_EQ(owned, c.owned);
    EXPECT_EQ(w.user().moneys, c.coinsLeft);
    // The sale at 600 moves the step on to 4, one past the step that charged it, so a sold-out
    // page stands beyond its prices.
    EXPECT_EQ(w.shop().categories[0].pages[0].currentPriceID, c.nextStep);
    EXPECT_FALSE(w.shop().isRunning);
  }
  // Past the end of its list a page keeps its last price; it never sells for nothing.
  ShopWorld w(Stored{{"ShopDataPrices", "9,4,"}});
  EXPECT_EQ(w.shop().categories[0].pages[0].GetActualPrice(), 600);
  // Each page is held to its own list: step 9 gives the first page's last price of 600, and step 4
  // gives the second page's 1600.
  EXPECT_EQ(w.shop().categories[0].pages[1].GetActualPrice(), 1600);
}

TEST(UIShop, TheBuyButtonIsGreyWhenShortAndTheRowHidesOnASoldOutPage) {
  // Three of the page's four skins are owned, so a single purchase is enough to sell it out.
  ShopWorld w(Stored{{"ShopData_Knives", "default,cleaver,kunai,"}}, 100);
  w.Open();
  UIShop& shop = w.shop();
  EXPECT_FALSE(shop.buyButton->button->interactable());
  EXPECT_TRUE(shop.watchADButton->isPlaying);
  // Owning three skins doesn't raise the price. The step is read from ShopDataPrices, which is
  // absent here, so the page is still at its starting price.
  EXPECT_EQ(shop.priceText->text(), "150");
  EXPECT_GT(shop.priceText->color().r, 0.9f);
  EXPECT_LT(shop.priceText->color().g, 0.5f);  // the price in red

  // Coins are set directly on the user here, so UpdateButtons has to be called before the button
  // state is read again.
  w.user().moneys = 1000;
  shop.UpdateButtons();
  EXPECT_TRUE(shop.buyButton->button->interactable());
  w.BuyWithCoins();  // the last skin of the page: dagger
  EXPECT_TRUE(w.slot("dagger").item.unlocked);
  EXPECT_FALSE(shop.buttonGroup->interactable());
  const int coins = w.user().moneys;
  // This call goes straight to Buy, past the disabled row, so the refusal has to come from Buy
  // itself and not just from the buttons.
  w.BuyWithCoins();
  EXPECT_EQ(w.user().moneys, coins);
}

TEST(UIShop, APickNeverFallsOnAnOwnedSkinAndTheLowestWeightWins) {
  // The choice between two skins of equal weight depends on the generator, so several seeds are
  // tried and the checks hold for either result.
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Random::Global().Seed(static_cast<std::uint64_t>(seed));
    // The cleaver (weight 1) is owned: the pick is one of the weight-2 pair.
    ShopWorld w(Stored{{"ShopData_Knives", "default,cleaver,"}}, 1000);
    w.Open();
    w.BuyWithCoins();
    const auto owned = w.owned();
    // The two stored skins and one new one. Had the pick fallen on an owned skin, the set would
    // still hold two.
    EXPECT_EQ(owned.size(), 3u);
    // Each count is 0 or 1, so a sum of 1 means exactly one of the pair was won.
    EXPECT_TRUE(owned.count("kunai") + owned.count("dagger") == 1);
    EXPECT_EQ(w.selected(), owned.count("kunai") ? "kunai" : "dagger");
  }
  // No seed is needed here: the cleaver's weight of 1 is below the 2 of the other two, so the
  // result is certain.
  ShopWorld fresh(Stored{}, 1000);
  fresh.Open();
  fresh.BuyWithCoins();
  EXPECT_EQ(fresh.selected(), "cleaver");
}

TEST(UIShop, VideoSkinsComeWithTheirCountOfVideos) {
  ShopWorld w;
  UIShopSlot& scimitar = w.slot("scimitar");
  EXPECT_EQ(scimitar.videosText->text(), "0/2");
  w.shop().PassWatchedVideo(scimitar);
  EXPECT_FALSE(scimitar.item.unlocked);
  EXPECT_EQ(scimitar.videosText->text(), "1/2");
  // The count is stored within the call, before another frame runs, so a video already watched is
  // not lost when the game ends.
  EXPECT_EQ(Prefs::GetString("ShopDataVideosWatched"), "scimitar&1,");
  w.shop().PassWatchedVideo(scimitar);
  EXPECT_TRUE(scimitar.item.unlocked);
  // The video that completes the count unlocks the skin and selects it in the same call.
  EXPECT_EQ(w.selected(), "scimitar");
  // A completed video skin is no longer written.
  EXPECT_EQ(Prefs::GetString("ShopDataVideosWatched"), "");
}

TEST(UIShop, AnInspectedVideoSkinOffersOneWatchAndASecondTapPutsTheStandBack) {
  ShopWorld w;
  w.Open(1, 1);
  UIShopSlot& sickle = w.slot("sickle");
  PointerEventData press;
  // A tap on a locked skin only previews it. The selection stays on the default skin, which is why
  // the second tap brings the preview back to that one.
  sickle.OnPointerDown(press);
  EXPECT_EQ(w.shop().currentPreviewSlot.Get(), &sickle);
  EXPECT_TRUE(w.shop().customEventButton->sceneObject().activeSelf());
  sickle.OnPointerDown(press);
  // Putting the preview back is given half a second before it is checked, whereas the first tap
  // was checked without a frame in between.
  w.game->world.Simulate(0.5f);
  EXPECT_FALSE(w.shop().customEventButton->sceneObject().activeSelf());
  EXPECT_EQ(w.shop().currentPreviewSlot.Get(), &w.slot("default"));
  // The watch button counts one video (ads are off here: granted at once).
  sickle.OnPointerDown(press);
  // The third tap previews the sickle again, so the button's click counts for that skin. Invoking
  // onClick takes the same path as a press on the button.
  w.shop().customEventButton->onClick.Invoke();
  EXPECT_EQ(w.slot("sickle").item.videosWatched, 1);
}

TEST(UIShop, LevelSkinsTurnIntoOneVideoSkinsOnceTheirLevelHasPassed) {
  struct Case {
    int stage;
    bool candyByVideo;   // level 3
    bool pizzaByVideo;   // level 10
  };
  // A level counts as passed once the stage reaches it: stage 3 is enough for candy at level 3,
  // while stage 9 still leaves pizza, at level 10, a level skin.
  for (const Case& c : {Case{0, false, false}, Case{3, true, false}, Case{9, true, false}, Case{12, true, true}}) {
    SCOPED_TRACE(c.stage);
    TempDataDir dir;
    // The stage is stored before the game is built, because the slots are checked straight after
    // loading.
    game_testing::StoreInts(dir.path(), {{"Stage", c.stage}});
    GameWorld game(dir.path());
    UIShop& shop = *game.user().UIManager->shop;
    UIShopSlot* candy = shop.GetItemSlot("candy");
    UIShopSlot* pizza = shop.GetItemSlot("pizza");
    EXPECT_EQ(candy->item.onlyForVideo, c.candyByVideo);
    // Turning into a video skin also sets the count to one video. Until then it is 0, because the
    // level alone unlocks the skin.
    EXPECT_EQ(candy->item.requiredWatchedVideos, c.candyByVideo ? 1 : 0);
    EXPECT_EQ(candy->levelRequiredGroup->sceneObject().activeSelf(), !c.candyByVideo);
    EXPECT_EQ(pizza->item.onlyForVideo, c.pizzaByVideo);
    // The label keeps its text in each case, even at stage 12 where pizza has gone over to video.
    EXPECT_EQ(pizza->levelRequiredText->text(), "LVL 10");
    game.Quit();
  }
}

TEST(UIShop, SelectingASkinPutsItsKnifeInTheHandAndTheNextThrowUsesIt) {
  ShopWorld w(Stored{{"ShopData_Knives", "default,kunai,"}});
  Fighter& fighter = *w.user().fighter;
  int raised = 0;
  // The listener counts events, which tells a real change of skin from a repeated selection that
  // leaves the same state.
  w.shop().onItemSelected.Add([&raised](HC::Core::ISkin&, int) { ++raised; });
  w.shop().SelectItem("kunai");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(fighter.shellPrefab.path(), "Knives/Skins/kunai");
  // The shell in the hand is swapped within SelectItem. No frame has run since, so the player
  // doesn't see the old knife after choosing.
  ASSERT_TRUE(fighter.currentShell);
  EXPECT_EQ(fighter.currentShell->name(), "kunai");
  EXPECT_EQ(Prefs::GetString("SelectedShopSkin_Knives"), "kunai");
  // The same again raises nothing and writes nothing.
  Prefs::SetString("SelectedShopSkin_Knives", "marker");
  // The marker makes a needless write visible: storing "kunai" over "kunai" could not be noticed,
  // but storing it over "marker" would be.
  w.shop().SelectItem(w.slot("kunai"));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Prefs::GetString("SelectedShopSkin_Knives"), "marker");
  // A locked skin cannot be selected; one just won is taken into the hand.
  w.shop().SelectItem("cleaver");
  // The cleaver is not owned, so the request is ignored and the earlier selection stays.
  EXPECT_EQ(w.selected(), "kunai");
  // BuyInstant has no highlight run to wait for: the dagger is owned, selected and in the hand
  // when the call returns.
  w.shop().BuyInstant("dagger", true, "specific_ads");
  EXPECT_EQ(w.selected(), "dagger");
  EXPECT_EQ(fighter.shellPrefab.path(), "Knives/Skins/dagger");
  // A throw after the selection launches the skin's knife.
  w.shop().SelectItem("kunai");
  fighter.Throw(fighter.transform().position() + Vec3(0, 1.5f, 10), false, nullptr);
  w.game->world.Simulate(1.0f);
  // A second after the throw the hand holds a shell again, and that one has to come from the
  // selected skin as well.
  ASSERT_TRUE(fighter.currentShell);
  EXPECT_EQ(fighter.currentShell->name(), "kunai");
}

TEST(UIShop, TappingTheSelectedSkinAgainClosesTheShop) {
  ShopWorld w;
  w.Open();
  PointerEventData press;
  // The default skin is already selected on a fresh start, so this first tap counts as tapping the
  // selected skin.
  w.slot("default").OnPointerDown(press);
  EXPECT_FALSE(w.shop().sceneObject().activeSelf());
  EXPECT_TRUE(w.user().UIManager->startMenu->sceneObject().activeSelf());
}

TEST(UIShop, DuringAPickTabsSlotsAndTheExitDoNothing) {
  ShopWorld w(Stored{}, 1000);
  w.Open();
  // Buy is called directly because BuyWithCoins would run the pick to its end before anything
  // could be checked.
  w.shop().Buy(true);
  ASSERT_TRUE(w.shop().isRunning);
  w.shop().ChangeCategory(2);
  EXPECT_EQ(w.shop().currentCategory, 0);
  EXPECT_FALSE(w.shop().exitButton->interactable());
  PointerEventData press;
  // With no pick running this same tap closes the shop, as the test before shows. The shop staying
  // open therefore proves that the tap was ignored.
  w.slot("default").OnPointerDown(press);
  EXPECT_TRUE(w.shop().sceneObject().activeSelf());
  w.game->world.Simulate(4.0f);
  EXPECT_FALSE(w.shop().isRunning);
  EXPECT_TRUE(w.shop().exitButton->interactable());
}

TEST(UIShop, SavedStringsHaveTheirExactFormats) {
  ShopWorld w(Stored{}, 1000);
  w.Open();
  w.BuyWithCoins();  // the cleaver
  w.shop().PassWatchedVideo(w.slot("trident"));
  EXPECT_EQ(Prefs::GetString("ShopData_Knives"), "default,cleaver,");
  // Each tab has its own list of owned skins, and a tab without one stores an empty string.
  EXPECT_EQ(Prefs::GetString("ShopData_Blades"), "");
  EXPECT_EQ(Prefs::GetString("SelectedShopSkin_Knives"), "cleaver");
  // The selected skin is written under the Special key too, although the cleaver is owned in the
  // Knives list.
  EXPECT_EQ(Prefs::GetString("SelectedShopSkin_Special"), "cleaver");
  EXPECT_EQ(Prefs::GetString("ShopDataVideosWatched"), "trident&1,");
  // One step per page, the first tab's pages first. Buying the cleaver moved the first page from 1
  // to 2, and the other five stay at 0.
  EXPECT_EQ(Prefs::GetString("ShopDataPrices"), "2,0,0,0,0,0,");
}

TEST(UIShop, DamagedStoredStringsLoadToASoundStateKeepingOwnedSkins) {
  struct Case {
    const char* name;
    Stored stored;
    std::set<std::string> owned;
    std::string selected;
    int firstPageStep;
  };
  // An empty price string is not the same as an absent key: it puts the first page at step 0,
  // while an absent key or an unreadable piece such as "2.0" leaves the starting step of 1. The
  // default skin is owned even when the list lacks it, and a selection that is unknown or not
  // owned falls back to it. "clea" matches no skin, so a cut-off name unlocks nothing.
  const Case cases[] = {
      {"empty", {{"ShopData_Knives", ""}, {"SelectedShopSkin_Knives", ""}, {"ShopDataPrices", ""}},
       {"default"}, "default", 0},
      {"truncated", {{"ShopData_Knives", "default,clea"}, {"ShopDataPrices", "2,"}}, {"default"}, "default", 2},
      {"extra fields", {{"ShopData_Knives", "default,kunai,,,"}, {"ShopDataVideosWatched", "scimitar&1&9,"},
                        {"SelectedShopSkin_Knives", "kunai"}}, {"default", "kunai"}, "kunai", 1},
      {"unknown ids", {{"ShopData_Knives", "kunai,dragon,"}, {"SelectedShopSkin_Knives", "dragon"}},
       {"default", "kunai"}, "default", 1},
      {"selected but not owned", {{"ShopData_Knives", "default,"}, {"SelectedShopSkin_Knives", "golden"}},
       {"default"}, "default", 1},
      {"another locale", {{"ShopData_Knives", "default,dagger,"}, {"ShopDataPrices", "2.0,1,"},
                          {"ShopDataVideosWatched", "scimitar&1,5,"}}, {"default", "dagger"}, "default", 1},
      {"owned in another tab", {{"ShopData_Blades", "axe,"}, {"SelectedShopSkin_Knives", "axe"}},
       {"default", "axe"}, "axe", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopWorld w(c.stored);
    EXPECT_EQ(w.owned(), c.owned);
    EXPECT_EQ(w.selected(), c.selected);
    EXPECT_EQ(w.shop().categories[0].pages[0].currentPriceID, c.firstPageStep);
  }
  // A name this catalogue has no skin for is written back as it was.
  ShopWorld w(Stored{{"ShopData_Knives", "default,dragon,"}});
  // The dragon has no slot, so owned() cannot show it. Only the string after a save tells that the
  // name was carried through.
  w.shop().SaveData();
  EXPECT_EQ(Prefs::GetString("ShopData_Knives"), "default,dragon,");
}

TEST(UIShop, TheSkinBarSpanRunsFromTheLastLevelSkinHadToTheNextAndIsFullWhenTheyMeet) {
  struct Case {
    const char* name;
    Stored stored;
    int stage;         // stages won, this win included
    std::string pending;
    int from, to;
    float start, step;
  };
  // The stage includes the win being shown, so the bar starts one stage earlier: at stage 2 on the
  // span 0 to 3 it starts at (2 - 1 - 0) / 3 and grows by 1/3. At stage 5 on 3 to 6 it starts at
  // (5 - 1 - 3) / 3. An owned skin whose level lies above the pending one is not used as the
  // start.
  const Case cases[] = {
      {"first", {}, 1, "candy", 0, 3, 0.0f, 1.0f / 3.0f},
      {"on the way", {}, 2, "candy", 0, 3, 1.0f / 3.0f, 1.0f / 3.0f},
      {"after candy", {{"ShopData_Special", "candy,"}}, 4, "carrot", 3, 6, 0.0f, 1.0f / 3.0f},
      // Pizza (10) came from a chest before carrot (6): the span is 0..6, not 10..6.
      {"out of order", {{"ShopData_Special", "pizza,"}}, 2, "candy", 0, 3, 1.0f / 3.0f, 1.0f / 3.0f},
      {"out of order past", {{"ShopData_Special", "candy,pizza,"}}, 5, "carrot", 3, 6, 1.0f / 3.0f, 1.0f / 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopWorld w(c.stored);
    const UIShop::LevelSkinSpan span = w.shop().GetLevelSkinSpan(c.stage);
    ASSERT_TRUE(span.pending);
    EXPECT_EQ(span.pending->item.name, c.pending);
    EXPECT_EQ(span.from, c.from);
    EXPECT_EQ(span.to, c.to);
    EXPECT_FLOAT_EQ(span.start, c.start);
    EXPECT_FLOAT_EQ(span.step, c.step);
  }
  // Equal requirements (a designer's slip) make a full bar, not a division by zero.
  ShopWorld w;
  // With candy owned at level 3 and carrot now also at 3, the span has a width of 0.
  w.slot("carrot").item.requiredLevelToPass = 3;
  w.slot("candy").item.unlocked = true;
  const UIShop::LevelSkinSpan span = w.shop().GetLevelSkinSpan(2);
  EXPECT_EQ(span.pending, &w.slot("carrot"));
  EXPECT_FLOAT_EQ(span.start, 1.0f);
  EXPECT_FLOAT_EQ(span.step, 1.0f);
}

TEST(UIEffects, TheHighlightRunEndsOnTheLastTileAndAnEmptyRunEndsAtOnce) {
  ShopWorld w;
  int done = 0;
  // The callback runs inside the call, before any frame. A caller that waits for it to go on would
  // otherwise stay stuck on an empty list.
  UIEffects::PlayRandomItemsPickAnimation(w.shop(), {}, [&done] { ++done; }, 0.5f, 0.5f, 2.0f, Ease::InSine);
  EXPECT_EQ(done, 1);

  w.Open();
  std::vector<Ref<UISelectableItem>> tiles;
  for (UIShopSlot* s : w.shop().GetPageSlots(0, 1)) tiles.emplace_back(s);
  ASSERT_EQ(tiles.size(), 4u);
  UIEffects::PlayRandomItemsPickAnimation(w.shop(), tiles, [&done] { ++done; }, 0.5f, 0.5f, 2.0f, Ease::InSine);
  // A short step shows that the first tile lights up at once. The long one after it lets the run
  // finish.
  w.game->world.Simulate(0.05f);
  EXPECT_GT(tiles[0]->highlight->color().a, 0.0f);
  w.game->world.Simulate(5.0f);
  // The counter stood at 1 after the empty run, so 2 means that this run reported its end exactly
  // once.
  EXPECT_EQ(done, 2);
}

}  // namespace
