// The experience bar: the rank thresholds and the animated filling, ranks
// crossed on the way, in a bare scene stepped by hand.
#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/haptics.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/ui_xp.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

TEST(UIXP, ThresholdsGrowBy300FromFiveHundredUpTo5000) {
  // The threshold is 500 + 300 * rank: rank 14 needs 4700 and rank 15 needs 5000. Rank 16 would
  // need 5300 but is held at 5000.
  const std::pair<int, int> cases[] = {{0, 500}, {1, 800}, {2, 1100}, {14, 4700}, {15, 5000}, {16, 5000}, {60, 5000}};
  for (const auto& [rank, points] : cases) EXPECT_EQ(UIXP::Threshold(rank), points) << rank;
}

struct Bar {
  Bar() {
    SceneObject& o = world.Create("XP");
    xp = &o.AddComponent<UIXP>();
    xp->rankXPText = &world.Create("Points").AddComponent<Text>();
    xp->currentLevelText = &world.Create("Rank").AddComponent<Text>();
    xp->nextLevelText = &world.Create("Next").AddComponent<Text>();
    // The labels and the listener are set before the first frame runs. The listener captures this
    // Bar's address, so a Bar has to stay where it was built.
    xp->onLevelUP.Add([this](int rank, float points) { ends.push_back({rank, points}); });
    world.Frame();
  }
  platform::testing::World world;
  UIXP* xp = nullptr;
  std::vector<std::pair<int, float>> ends;
};

TEST(UIXP, AddingPointsFillsTheBarAndCrossesRanks) {
  struct Case {
    const char* name;
    int rank;
    float start, add;
    int endRank;
    float endPoints;  ///< within a frame's worth of points
    int mediumPulses;
  };
  // The end points are what remains after paying each threshold. For "several ranks" that is 2000
  // - 500 - 800 = 700 at rank 2, and for "capped ranks" 4900 + 5200 - 2 * 5000 = 100 at rank 17.
  const Case cases[] = {
      {"inside a rank", 0, 100, 300, 0, 400, 0},
      {"onto the threshold", 0, 300, 200, 1, 0, 1},
      {"past it", 0, 400, 200, 1, 100, 1},
      {"several ranks", 0, 0, 2000, 2, 700, 2},
      {"capped ranks", 15, 4900, 5200, 17, 100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bar bar;
    bar.xp->Initialize(c.start, c.rank);
    Haptics::ResetCounts();
    // Half a second of waiting and 1.2 s of filling end at 1.7 s. The checks at 0.4, 1.4 and 1.9 s
    // fall before, during and after the filling.
    bar.xp->SetXP(c.add, 0.5f);
    bar.world.Simulate(0.4f);
    EXPECT_FLOAT_EQ(bar.xp->points(), c.start);  // still waiting
    bar.world.Simulate(1.0f);
    EXPECT_TRUE(bar.ends.empty());  // 1.2 s of filling
    bar.world.Simulate(0.5f);
    ASSERT_EQ(bar.ends.size(), 1u);
    EXPECT_EQ(bar.ends[0].first, c.endRank);
    EXPECT_EQ(bar.xp->currentRank, c.endRank);
    // Points beyond a threshold in the crossing frame are dropped; never more
    // points than were added.
    const float perFrame = c.add / 1.2f / 60.0f;
    EXPECT_LE(bar.ends[0].second, c.endPoints + 0.01f);
    // Each crossing may drop up to a frame's points, and one more frame is allowed for the end.
    // Adding 2000 gives about 27.8 a frame, so two crossings allow about 83 below 700.
    EXPECT_GE(bar.ends[0].second, c.endPoints - perFrame * (c.mediumPulses + 1));
    // One medium pulse for each rank crossed, however many points were added.
    EXPECT_EQ(Haptics::Count(Haptics::Strength::Medium), c.mediumPulses);
    EXPECT_GE(Haptics::Count(Haptics::Strength::Light), 9);
    EXPECT_EQ(bar.xp->currentLevelText->text(), std::to_string(c.endRank));
    EXPECT_EQ(bar.xp->nextLevelText->text(), std::to_string(c.endRank + 1));
    EXPECT_EQ(bar.xp->rankXPText->text(),
              std::to_string(static_cast<int>(std::lround(bar.ends[0].second))) + "/" +
                  std::to_string(UIXP::Threshold(c.endRank)));
  }
}

TEST(UIXP, NoPointsEndAtOnceWithTheRankUnchanged) {
  for (const float add : {0.0f, -40.0f}) {
    SCOPED_TRACE(add);
    Bar bar;
    bar.xp->Initialize(120.0f, 3);
    bar.xp->SetXP(add, 1.0f);
    // No frame has run, so the listener was called inside SetXP in spite of the delay of one
    // second. A negative amount takes nothing away.
    ASSERT_EQ(bar.ends.size(), 1u);
    EXPECT_EQ(bar.ends[0], (std::pair<int, float>{3, 120.0f}));
    EXPECT_EQ(bar.xp->rankXPText->text(), "120/1400");
  }
}

}  // namespace
