// The route: its order from the stage's hierarchy, the events of each
// waypoint in order, the wait for a running stage, and short routes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/state_report.h"
#include "platform/log/log.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"
#include "tests/stages/stage_fixture.h"

namespace {

using namespace stage_testing;
using platform::log::Capture;

// Plays the mover's part to walk routes through the WaypointsManager. Loading a stage and stepping
// one frame fills the waypoint list and the current, look and finish-platform references; nothing
// is raised until RunGame. From then on a test clears onMove to report an arrival, and the next
// frame lets the manager handle it and go on. A Recorder hooked to the events before that keeps
// their order for comparison.
std::string NameOf(const platform::Ref<Waypoint>& w) { return w ? w->sceneObject().name() : "none"; }

/// The route's events as "Event:Waypoint" in the order they were raised.
struct Recorder {
  // The handlers keep a pointer to this recorder, so it must stay in place for as long as the
  // route can raise events. WhileOnMovementTrigger is left out; the first test counts it
  // separately.
  explicit Recorder(WaypointsManager& route) {
    auto record = [this](const char* event) {
      return [this, event](Waypoint& w) { lines.push_back(std::string(event) + ":" + w.sceneObject().name()); };
    };
    route.OnWaypointTrigger.Add(record("Trigger"));
    route.OnWaypointFirstOnFinishPlatform.Add(record("FirstOnFinish"));
    route.OnWaypointFinish.Add(record("Finish"));
    route.LookWaypointTrigger.Add(record("Look"));
  }
  std::vector<std::string> lines;
};

TEST(WaypointsManager, VisitsChildrenAfterTheirParentAndRaisesEachEventInOrder) {
  StageWorld stage(ParkedFighter());
  // Deco has no Waypoint and must be skipped. ParkedFighter makes a leg last 1000 s, so the
  // Fighter can't arrive by itself and add events.
  stage.Load(StageNode({WaypointNode("A", 0, 0, "Default", {WaypointNode("A1", 0, 2), WaypointNode("A2", 0, 4)}),
                        {{"name", "Deco"}},
                        WaypointNode("B", 0, 6),
                        WaypointNode("C", 0, 8, "Default", {WaypointNode("C1", 0, 10)})}));
  WaypointsManager& route = *WaypointsManager::instance;
  Recorder events(route);
  int moving = 0;
  route.WhileOnMovementTrigger.Add([&moving](Waypoint&) { ++moving; });
  stage.game.world.Frame();

  std::vector<std::string> order;
  for (const auto& w : route.waypoints) order.push_back(NameOf(w));
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A2", "B", "C", "C1"}));
  EXPECT_EQ(NameOf(route.currentWaypoint), "A");
  EXPECT_EQ(NameOf(route.lookWaypoint), "A1");
  // The finish platform starts at the third waypoint from the end: index 3 of these six, which is
  // B.
  EXPECT_EQ(NameOf(route.firstWaypointOnFinishPlatform), "B");

  // Nothing starts on the start screen.
  stage.game.world.Simulate(0.5f);
  EXPECT_TRUE(events.lines.empty());
  EXPECT_FALSE(route.onMove);

  stage.game.user().RunGame();
  stage.game.world.Frame();
  EXPECT_TRUE(route.onMove);
  EXPECT_GT(moving, 0);
  // The mover arrives once a frame.
  for (int i = 0; i < 6; ++i) {
    // Clearing the flag stands for reaching the target. Six passes are enough for all six
    // waypoints.
    route.onMove = false;
    stage.game.world.Frame();
  }
  // At B the finish-platform event falls between Trigger and Look. C1 has no successor, so Finish
  // comes first and Look then names C1 itself again.
  EXPECT_EQ(events.lines, (std::vector<std::string>{
                              "Trigger:A", "Look:A1", "Trigger:A1", "Look:A2", "Trigger:A2", "Look:B",
                              "Trigger:B", "FirstOnFinish:B", "Look:C", "Trigger:C", "Look:C1",
                              "Trigger:C1", "Finish:C1", "Look:C1"}));
  // The index ends one past the last waypoint (5), equal to the route's length, and the state
  // report must show the same number.
  EXPECT_EQ(route.numberWaypoint, 6);
  for (const auto& w : route.waypoints) EXPECT_TRUE(w->isDone) << NameOf(w);
  EXPECT_EQ(platform::StateReport::Build()["waypointIndex"], 6);
}

TEST(WaypointsManager, ShortRoutesAreLoggedAndReadNothingBeyondTheirEnd) {
  struct Case {
    int points;
    const char* logged;
    const char* current;
    const char* look;
    const char* firstOnFinish;
  };
  // Each row adds one point to find where a reference appears: current needs one waypoint, look
  // two and the finish platform three. With four points the third from the end moves on to W1. A
  // null message skips the log check.
  const Case cases[] = {
      {0, "parent waypoints = null !", "none", "none", "none"},
      {1, "a stage needs at least three", "W0", "none", "none"},
      {2, "a stage needs at least three", "W0", "W1", "none"},
      {3, nullptr, "W0", "W1", "W0"},
      {4, nullptr, "W0", "W1", "W1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    StageWorld stage;
    json route = json::array();
    for (int i = 0; i < c.points; ++i) route.push_back(WaypointNode("W" + std::to_string(i), 0, 2.0f * i));
    // Capturing starts before the load, so messages from both the load and the first frame are
    // caught.
    Capture log;
    stage.Load(StageNode(route));
    stage.game.world.Frame();
    const WaypointsManager& manager = *WaypointsManager::instance;
    EXPECT_EQ(static_cast<int>(manager.waypoints.size()), c.points);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    // The empty-route message may appear only for the row with no points; a route of one or two
    // must get the other message.
    EXPECT_FALSE(log.Contains("parent waypoints") && c.points > 0);
    EXPECT_EQ(NameOf(manager.currentWaypoint), c.current);
    EXPECT_EQ(NameOf(manager.lookWaypoint), c.look);
    EXPECT_EQ(NameOf(manager.firstWaypointOnFinishPlatform), c.firstOnFinish);
  }
}

TEST(WaypointsManager, AOneWaypointRouteIsItsOwnFinish) {
  StageWorld stage;
  stage.Load(StageNode({WaypointNode("Only", 0, 0)}));
  WaypointsManager& route = *WaypointsManager::instance;
  Recorder events(route);
  stage.game.user().RunGame();
  stage.game.world.Frame();
  route.onMove = false;
  stage.game.world.Simulate(0.2f);
  // No Look is raised, unlike at the end of a longer route, because a single point leaves
  // lookWaypoint empty. The exact list also shows that the remaining frames of the 0.2 s repeat
  // neither event.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"Trigger:Only", "Finish:Only"}));
  EXPECT_EQ(route.numberWaypoint, 1);
}

}  // namespace
