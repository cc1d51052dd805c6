/*
 * Reads the route once at start, then runs it as a chain: GetNextWaypoint starts a ProcessWaypoint
 * routine, which raises the events, idles while onMove is true, advances numberWaypoint and calls
 * GetNextWaypoint again. The chain ends when the index leaves the route or the Fighter is dead
 * when the next point is due.
 */
#include "stages/waypoints_manager.h"

#include "core/user.h"
#include "fighter/fighter.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "stages/level.h"
#include "stages/waypoint.h"

using namespace platform;

namespace {

/// The first child of the stage root that has children, the first of them a
/// waypoint.
Transform* FindRouteHolder(const Level& level) {
  const Transform& root = level.transform();
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& child = root.GetChild(i);
    if (child.childCount() > 0 && child.GetChild(0).sceneObject().GetComponent<Waypoint>()) return &child;
  }
  return nullptr;
}

}  // namespace

void WaypointsManager::OnCreate() { instance = this; }

void WaypointsManager::OnDestroy() {
  // Clears the pointer only if it is still this object's, so a manager created in the meantime
  // stays registered.
  if (instance == this) instance = nullptr;
}

void WaypointsManager::OnStart() {
  ReadRoute();
  GetNextWaypoint();
}

void WaypointsManager::ReadRoute() {
  // The stage's Level names itself when it is made; a search only when it has not.
  Level* level = Level::instance;
  if (!level || !level->sceneObject().activeInHierarchy()) level = SceneManager::FindFirst<Level>();
  currentLevel = level;
  waypoints.clear();
  parentWaypoints = currentLevel ? FindRouteHolder(*currentLevel) : nullptr;
  if (!parentWaypoints) {
    log::Error("parent waypoints = null !");
  } else {
    const Transform& holder = *parentWaypoints;
    // Parents come before their children: points A (with A1, A2) and B give A, A1, A2, B.
    for (int i = 0; i < holder.childCount(); ++i) {
      const Transform& point = holder.GetChild(i);
      if (Waypoint* w = point.sceneObject().GetComponent<Waypoint>()) waypoints.emplace_back(w);
      for (int j = 0; j < point.childCount(); ++j)
        if (Waypoint* w = point.GetChild(j).sceneObject().GetComponent<Waypoint>()) waypoints.emplace_back(w);
    }
  }
  const std::size_t count = waypoints.size();
  if (parentWaypoints && count < 3)
    log::Error("The route has {} waypoints; a stage needs at least three", count);
  currentWaypoint = count > 0 ? waypoints[0] : nullptr;
  lookWaypoint = count > 1 ? waypoints[1] : nullptr;
  firstWaypointOnFinishPlatform = count >= 3 ? waypoints[count - 3] : nullptr;
}

void WaypointsManager::GetNextWaypoint() {
  if (User::instance && User::instance->fighter && User::instance->fighter->dead) return;
  if (numberWaypoint < 0 || numberWaypoint >= static_cast<int>(waypoints.size())) return;
  StartRoutine(*this, ProcessWaypoint(waypoints[static_cast<std::size_t>(numberWaypoint)]));
}

Routine WaypointsManager::ProcessWaypoint(Ref<Waypoint> waypoint) {
  co_await Until([] { return User::instance && User::instance->gameIsRunning; });
  // The waypoint may have been destroyed during the wait, so it is looked up only now.
  Waypoint* w = waypoint.Get();
  if (!w) co_return;
  // Set before the events, so a handler that clears it at once ends the loop below without waiting
  // a frame.
  onMove = true;
  currentWaypoint = waypoint;
  const std::size_t next = static_cast<std::size_t>(numberWaypoint) + 1;
  // At the last waypoint this stays unchanged, so LookWaypointTrigger then carries the finish
  // itself.
  if (next < waypoints.size()) lookWaypoint = waypoints[next];
  OnWaypointTrigger(*w);
  if (firstWaypointOnFinishPlatform == w) OnWaypointFirstOnFinishPlatform(*w);
  if (waypoints.back() == w) OnWaypointFinish(*w);
  while (onMove) {
    if (waypoint) WhileOnMovementTrigger(*waypoint);
    co_await NextFrame();
  }
  if (lookWaypoint) LookWaypointTrigger(*lookWaypoint);
  // Advanced after LookWaypointTrigger, whose handlers still see the reached point's index, and
  // before GetNextWaypoint, which reads the new one.
  numberWaypoint += 1;
  if (waypoint) waypoint->isDone = true;
  GetNextWaypoint();
}
