// WaypointsManager: the route of the stage, one in the game scene.
//
// At start it reads the route from the cloned stage: the first child of the
// stage root whose first child is a waypoint holds it, and the route is that
// holder's children in order, each followed by its own child waypoints (two
// levels). It hands the waypoints to the mover one at a time through events
// and moves on only when the mover reports its arrival by clearing `onMove`.
// A waypoint's processing waits for a running stage before it begins.
// The third waypoint from the end is the first one on the finish platform;
// the last one is the finish.
// A stage without a route logs "parent waypoints = null !"; a route shorter
// than three waypoints is logged and has no finish-platform waypoint.
// Does not: move the Fighter, or wait for a waypoint's enemies (the mover
// does both).
#pragma once

#include <vector>

#include "platform/events/event.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class Level;
class Waypoint;

class WaypointsManager : public platform::Component {
 public:
  static inline WaypointsManager* instance = nullptr;

  platform::Ref<Level> currentLevel;
  /// The stage child that holds the route.
  platform::Ref<platform::Transform> parentWaypoints;
  /// The route in visiting order.
  std::vector<platform::Ref<Waypoint>> waypoints;
  /// The waypoint being processed; the route's length once it is over.
  int numberWaypoint = 0;
  platform::Ref<Waypoint> currentWaypoint;
  /// The waypoint after the current one.
  platform::Ref<Waypoint> lookWaypoint;
  /// The third waypoint from the end.
  platform::Ref<Waypoint> firstWaypointOnFinishPlatform;
  /// True while the mover travels to currentWaypoint; the mover clears it.
  bool onMove = false;

  /// A waypoint's processing begins.
  platform::Event<Waypoint&> OnWaypointTrigger;
  /// After OnWaypointTrigger, for the first waypoint on the finish platform.
  platform::Event<Waypoint&> OnWaypointFirstOnFinishPlatform;
  /// After those, for the last waypoint of the route.
  platform::Event<Waypoint&> OnWaypointFinish;
  /// Every frame while the mover travels.
  platform::Event<Waypoint&> WhileOnMovementTrigger;
  /// The mover has arrived; carries the waypoint after the one reached.
  platform::Event<Waypoint&> LookWaypointTrigger;

  std::string_view TypeName() const override { return "WaypointsManager"; }

  /// Starts processing the next waypoint, if the route goes on.
  void GetNextWaypoint();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void ReadRoute();
  platform::Routine ProcessWaypoint(platform::Ref<Waypoint> waypoint);
};
