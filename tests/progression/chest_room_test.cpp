// The chest room in the real game scene stepped by hand: who finds the best
// treasure and when, the rubies the other chests hold, the video key sets,
// and what is stored when the room closes.
#include <gtest/gtest.h>

#include <optional>

#include "core/persistent_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_script.h"
#include "progression/ui_chest.h"
#include "progression/ui_chest_room.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_slot.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::StoreInts;
using game_testing::TempDataDir;

TEST(UIChestRoom, FindsBestByTheSetsLuckOrTheFirstStagesGuarantee) {
  struct Case {
    int attempt, roll, keysLeft, stage;
    bool best;
  };
  const Case cases[] = {
      {0, 10, 3, 20, true},  {0, 11, 3, 20, false},  // free keys: 11 %
      {1, 50, 2, 20, true},  {1, 51, 2, 20, false},  // first bought set: 51 %
      {2, 99, 3, 20, true},                          // second bought set: always
      {3, 0, 3, 20, false},                          // beyond: never
      {0, 99, 1, 8, true},   {0, 99, 1, 9, false},   // last key of a set, first nine stages
      {1, 99, 1, 0, true},   {0, 99, 2, 0, false},   // the guarantee is for the last key only
  };
  for (const Case& c : cases)
    EXPECT_EQ(UIChestRoom::FindsBest(c.attempt, c.roll, c.keysLeft, c.stage), c.best)
        << c.attempt << " " << c.roll << " " << c.keysLeft << " " << c.stage;
}

struct RoomWorld {
  explicit RoomWorld(int keys, int stage = 0) {
    StoreInts(dir.path(), {{PersistentKeys::kKeys, keys}, {PersistentKeys::kStage, stage}});
    game.emplace(dir.path());
    game->world.Simulate(1.0f);
  }
  ~RoomWorld() {
    if (game) game->Quit();
  }
  UIChestRoom& room() { return *game->user().UIManager->chestRoom; }
  User& user() { return game->user(); }
  UIShop& shop() { return *game->user().UIManager->shop; }
  /// Opens the room and waits until its chests take taps.
  void Open() {
    ASSERT_TRUE(room().OpenIfKeys([this] { ++done; }));
    game->world.Simulate(1.6f);
  }
  /// Opens the next closed chest and lets its content land.
  void OpenNext() {
    for (const Ref<UIChest>& chest : room().chests)
      if (chest && !chest->isDone) {
        ASSERT_TRUE(chest->OpenChest());
        game->world.Simulate(0.1f);
        return;
      }
    FAIL() << "no closed chest";
  }
  void SpendSet() {
    for (int i = 0; i < 3; ++i) OpenNext();
    game->world.Simulate(5.0f);
  }

  TempDataDir dir;
  std::optional<GameWorld> game;
  int done = 0;
};

TEST(UIChestRoom, OpensOnlyWithThreeKeys) {
  for (int keys : {0, 2, 3}) {
    RoomWorld w(keys);
    const bool opened = w.room().OpenIfKeys([&w] { ++w.done; });
    EXPECT_EQ(opened, keys >= 3) << keys;
    EXPECT_EQ(w.room().IsOpen(), keys >= 3) << keys;
    // Without a visit the win flow goes straight on.
    EXPECT_EQ(w.done, keys >= 3 ? 0 : 1) << keys;
  }
}

TEST(UIChestRoom, AFirstStagesVisitFindsTheSkinByTheThirdKeyAndStoresTheRubies) {
  RoomWorld w(3, 0);
  const int ownedBefore = w.shop().OwnedCount();
  w.Open();
  ASSERT_TRUE(w.room().bestTreasure);
  const std::string prize = w.room().bestTreasure->item.name;
  EXPECT_TRUE(w.room().bestTreasureIcon->sceneObject().activeSelf());
  EXPECT_FALSE(w.room().bestRubies->sceneObject().activeSelf());

  w.SpendSet();
  EXPECT_TRUE(w.room().bestRewardDone);
  EXPECT_EQ(w.shop().OwnedCount(), ownedBefore + 1);
  EXPECT_TRUE(w.shop().GetItemSlot(prize)->item.unlocked);
  // The other two chests held rubies, credited to the balance.
  int rubies = 0;
  for (const Ref<UIChest>& chest : w.room().chests)
    if (chest && chest->isDone) rubies += chest->chestTreasure.count;
  EXPECT_GT(rubies, 0);
  EXPECT_EQ(w.user().secondoryMoneys, rubies);
  EXPECT_EQ(w.room().collectedKeys, 0);
  EXPECT_EQ(w.room().GetKeyAD->transform().localScale().x, 1.0f);  // the video offer

  // Declining closes the room, stores what it gave and hands back to the win flow.
  w.game->world.Simulate(3.0f);
  w.room().CloseChestRoom();
  w.game->world.Simulate(1.5f);
  EXPECT_FALSE(w.room().IsOpen());
  EXPECT_EQ(w.done, 1);
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kSecondoryMoneys, -1), rubies);
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kKeys, -1), 0);
}

TEST(UIChestRoom, WithEverySkinOwnedEveryChestHoldsRubies) {
  RoomWorld w(3, 0);
  w.shop().UnlockAll();
  w.Open();
  EXPECT_FALSE(w.room().bestTreasure);
  EXPECT_FALSE(w.room().bestTreasureIcon->sceneObject().activeSelf());
  EXPECT_TRUE(w.room().bestRubies->sceneObject().activeSelf());
  w.SpendSet();
  for (const Ref<UIChest>& chest : w.room().chests)
    if (chest && chest->isDone) {
      EXPECT_GT(chest->chestTreasure.count, 0);
    }
  EXPECT_FALSE(w.room().bestRewardDone);
}

TEST(UIChestRoom, TapsBeforeReadyOnOpenedChestsOrWithoutKeysDoNothing) {
  RoomWorld w(3, 20);
  ASSERT_TRUE(w.room().OpenIfKeys(nullptr));
  w.game->world.Simulate(0.5f);
  EXPECT_FALSE(w.room().chests[0]->OpenChest());  // before the room is ready
  w.game->world.Simulate(1.2f);
  ASSERT_TRUE(w.room().chests[0]->OpenChest());
  EXPECT_FALSE(w.room().chests[0]->OpenChest());  // already opened
  EXPECT_EQ(w.room().collectedKeys, 2);
  w.room().chests[1]->OpenChest();
  w.room().chests[2]->OpenChest();
  EXPECT_FALSE(w.room().chests[3]->OpenChest());  // no key left
  EXPECT_EQ(w.room().collectedKeys, 0);
}

TEST(UIChestRoom, AfterTheNewKnifePopupTheRoomTakesTapsAgain) {
  RoomWorld w(3, 20);
  w.Open();
  ASSERT_TRUE(w.room().bestTreasure);
  w.room().attempt = 2;  // this set finds the best treasure at the first chest
  // A finger on a chest: pressed this frame, released the next.
  auto tap = [&w](const char* name) {
    const std::optional<Vec2> at = FindUiElementScreenCentre(name);
    ASSERT_TRUE(at) << name;
    Input::InjectTap(at->x, at->y);
    w.game->world.Simulate(0.1f);
  };
  tap("Chest0");
  ASSERT_TRUE(w.room().bestRewardDone);
  w.game->world.Simulate(2.0f);
  EXPECT_TRUE(w.room().treasurePopupGroup->sceneObject().activeSelf());  // "NEW KNIFE!" over the room
  w.game->world.Simulate(3.0f);
  EXPECT_FALSE(w.room().treasurePopupGroup->sceneObject().activeSelf());
  // The shade went with the popup: the other chests open by taps.
  tap("Chest1");
  tap("Chest2");
  EXPECT_EQ(w.room().collectedKeys, 0);
}

TEST(UIChestRoom, VideosGiveThreeKeysAtMostTwiceThenTheRoomCloses) {
  for (int videos : {0, 1, 2}) {
    RoomWorld w(3, 20);
    w.Open();
    w.SpendSet();
    for (int v = 0; v < videos; ++v) {
      w.room().AddKeys_Callback(true);
      EXPECT_EQ(w.room().collectedKeys, 3) << videos;
      EXPECT_EQ(w.room().attempt, v + 1) << videos;
      w.SpendSet();
    }
    w.game->world.Simulate(3.0f);
    // With a set left to buy the room waits for the player; after the second
    // bought set it closes by itself and a third video gives nothing.
    EXPECT_EQ(w.room().IsOpen(), videos < 2) << videos;
    EXPECT_EQ(w.done, videos < 2 ? 0 : 1) << videos;
    // A failed video gives nothing; after the second bought set neither does
    // a watched one.
    w.room().AddKeys_Callback(false);
    EXPECT_EQ(w.room().collectedKeys, 0) << videos;
    if (videos == 2) {
      w.room().AddKeys_Callback(true);
      EXPECT_EQ(w.room().collectedKeys, 0);
      EXPECT_EQ(w.room().attempt, 2);
    }
  }
}

TEST(UIChestRoom, KeysBeyondTheVisitsThreeAreKept) {
  RoomWorld w(5, 20);
  w.Open();
  w.SpendSet();
  w.room().CloseChestRoom();
  w.game->world.Simulate(1.5f);
  EXPECT_EQ(w.user().collectedKeys, 2);
  EXPECT_EQ(Prefs::GetInt(PersistentKeys::kKeys, -1), 2);
}

TEST(UIChestRoom, EveryOpeningIsAFreshVisit) {
  RoomWorld w(6, 0);
  w.Open();
  w.SpendSet();
  w.room().CloseChestRoom();
  w.game->world.Simulate(1.5f);
  ASSERT_EQ(w.user().collectedKeys, 3);
  w.Open();
  EXPECT_EQ(w.room().collectedKeys, 3);
  EXPECT_FALSE(w.room().bestRewardDone);
  for (const Ref<UIChest>& chest : w.room().chests) EXPECT_FALSE(chest->isDone);
  // A new prize is offered: the last one is owned now.
  ASSERT_TRUE(w.room().bestTreasure);
  EXPECT_FALSE(w.room().bestTreasure->item.unlocked);
}

}  // namespace
