// Waypoint: one point of a stage's route. The route's order is the stage's
// object hierarchy (WaypointsManager reads it); the Fighter visits the points
// one after the other, jumping to those marked `isJump`.
//
// A waypoint of type Enemy also records the living enemies standing within
// `raduis` of it (their root colliders, layer 26): the Fighter does not move
// to it until that list is empty. Each enemy removes itself from the lists
// when it dies. On a boss stage `drones` counts the drones the boss still
// sends here.
// The lists are filled at the waypoint's start and again once the level has
// swapped the stage's characters.
// The stored field for `type` is "waypointType" ("type" names the component
// in a template).
// Does not: move anything, or decide when the route advances.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

namespace platform {
class Collider;
}

class Waypoint : public platform::Component {
 public:
  enum class Type { Default = 0, Finish = 1, Enemy = 2 };

  // Tuning values, set in the stage.
  Type type = Type::Default;
  /// The Fighter jumps here instead of running.
  bool isJump = false;
  /// Height of that jump, metres.
  float jumpPower = 2.0f;
  /// Duration of that jump, seconds.
  float delayJump = 1.2f;
  /// Radius within which enemies belong to this waypoint, metres.
  float raduis = 10.0f;
  /// Drones the boss sends at this waypoint (boss stages).
  int drones = 0;

  // State.
  /// Root colliders of the living enemies (and drones) that block this point.
  std::vector<platform::Ref<platform::Collider>> enemiesList;
  /// The route has moved past this waypoint.
  bool isDone = false;

  std::string_view TypeName() const override { return "Waypoint"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Enemy waypoints only: lists the root colliders (layer 26) within
  /// `raduis` whose enemy is alive, and adds this waypoint to each such
  /// enemy's own list. Run at start and after the level swapped characters.
  void AssignClosestEnemies();

 protected:
  void OnStart() override { AssignClosestEnemies(); }
};

KNIFELINE_ENUM_NAMES(Waypoint::Type, "Default", "Finish", "Enemy")
