// The players screen in the real game scene: experience earned by a won
// stage, stored at once, and run into the rank bar when the screen opens.
#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "progression/ui_xp.h"
#include "stages/level.h"
#include "tests/core/game_world.h"
#include "ui/ui_manager.h"
#include "ui/ui_players_list_screen.h"

namespace {

using namespace platform;
using game_testing::GameWorld;
using game_testing::TempDataDir;

TEST(UIPlayersScreen, AWinsExperienceReachesTheRankBarWhenTheScreenOpens) {
  struct Case {
    const char* name;
    int kills;
    float storedXP;
    int endRank;
    float endXP;  ///< within a frame's worth
  };
  for (const Case c : {Case{"inside the rank", 3, 0.0f, 0, 160.0f}, Case{"a rank up", 5, 350.0f, 1, 50.0f}}) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    {
      GameWorld game(dir.path());
      Prefs::SetFloat(UIPlayersScreen::kXPKey, c.storedXP);
      game.world.Simulate(1.0f);
      game.user().RunGame();
      Level::instance->countKillEnemy = c.kills;
      game.user().Finish(false);
      EXPECT_FLOAT_EQ(Prefs::GetFloat(UIPlayersScreen::kXPToShowKey, 0.0f),
                      static_cast<float>(UIPlayersScreen::WinXP(c.kills)));
      game.Quit();
    }
    GameWorld game(dir.path());
    game.world.Simulate(1.0f);
    auto& screen = static_cast<UIPlayersScreen&>(*game.user().UIManager->playersScreen);
    screen.Show();
    game.world.Simulate(2.5f);
    EXPECT_EQ(Prefs::GetInt(UIPlayersScreen::kRankKey, 0), c.endRank);
    EXPECT_NEAR(Prefs::GetFloat(UIPlayersScreen::kXPKey, 0.0f), c.endXP, 4.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(UIPlayersScreen::kXPToShowKey, 0.0f), 0.0f);
    EXPECT_EQ(screen.xp->currentRank, c.endRank);
    // Opening it again shows the same, with nothing left to run in.
    screen.Hide();
    game.world.Simulate(0.5f);
    screen.Show();
    EXPECT_EQ(screen.xp->currentRank, c.endRank);
    EXPECT_FALSE(screen.xp->animating());
    game.Quit();
  }
}

}  // namespace
