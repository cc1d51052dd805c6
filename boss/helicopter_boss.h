// HelicopterBoss: the armed helicopter of a boss stage. It hovers ahead of
// the Fighter, flies from move point to move point and launches the drones
// that hold the Fighter at the route's enemy stops.
//
// At start it hovers (the body bobs one metre over 2 s, back and forth), its
// rotors spin, and it listens to the route. The first waypoint handed to the
// Fighter sends it to its second move point; from its arrival on, every
// waypoint whose `drones` count is above 0 makes it launch that many drones,
// one at a time 0.5 s apart, from its two launch points in turn. After every
// second drone, while more are due at that waypoint, it moves on to its next
// point and launches the rest on arrival; after the last one it moves on
// (unless it has been sent to its last point already). Any count above 0 is
// brought down to 0, so the Fighter always leaves the stop.
// Launches are dropped outside a boss stage or while the stage is not
// running. Knives and booster projectiles do nothing to it. Its hit points
// are taken by `onDestroyDrone` (nothing in the game raises it); at 0 it
// falls.
// Does not: count or wait for drones (the Fighter and the level do), or
// take damage from hits.
#pragma once

#include <vector>

#include "characters/player.h"
#include "fighter/shell_contracts.h"
#include "platform/assets/template.h"
#include "platform/events/event.h"
#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class AudioSource;
class SceneObject;
class Transform;
}  // namespace platform
class Waypoint;

class HelicopterBoss : public Player, public IDamageable {
 public:
  // Tuning values, set in the template and the stage.
  /// The visible helicopter; it hovers.
  platform::Ref<platform::SceneObject> graphic;
  /// The rotors; each turns about its own Y axis.
  std::vector<platform::Ref<platform::SceneObject>> vanes;
  int HP = 5;
  platform::AssetRef<platform::Template> dronePrefab;
  /// Shown at a launch point for each launch; it removes itself 7 s later.
  platform::AssetRef<platform::Template> launchDroneFX;
  /// Launch points, used in turn.
  std::vector<platform::Ref<platform::Transform>> droneSpawnPoint;
  /// Where a new drone flies to first, by the launch point the boss uses next.
  std::vector<platform::Ref<platform::Transform>> droneShootPoint;
  /// Units per second between move points, and seconds of the turn towards one.
  float moveSpeed = 5.0f;
  /// The boss's route: [0] where it waits, then one point per move.
  std::vector<platform::Ref<platform::Transform>> movePoints;
  /// The rotor noise, looping while the boss flies (may be absent).
  platform::Ref<platform::AudioSource> rotorSound;

  // State.
  static inline HelicopterBoss* instance = nullptr;
  platform::Event<> onDestroyDrone;
  int numSpawnPoint = 0;
  int numMovePoint = 1;
  bool moving = false;
  bool shooting = false;
  bool lastPoint = false;
  bool moveNext = false;
  platform::TweenHandle tHovering, tRotationVanes, tMoveToPoint;
  int dronesOut = 0;
  bool repeat = false;
  bool started = false;

  /// Seconds between two drones of a pair; seconds a launch effect lives.
  static constexpr float kLaunchGap = 0.5f;
  static constexpr float kLaunchFxSeconds = 7.0f;

  std::string_view TypeName() const override { return "HelicopterBoss"; }
  void Reflect(platform::FieldVisitor& v) override;

  void Hovering();
  void RotationVanes();
  /// Flies to `point`; ignored while a move runs (unless `moveNext` and not `shooting`).
  void MoveToPoint(platform::Vec3 point);
  /// Launches one drone after `delay` seconds and decides what follows.
  platform::Routine LaunchDrone(float delay);
  void Death();

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;

  /// The waypoint the route is processing, or null once the route is over.
  static Waypoint* CurrentWaypoint();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnArrival();
  void OnWaypoint(Waypoint& w);
  /// The boss stage is running and `w` has drones to send.
  static bool MayLaunch(const Waypoint* w);
  void MoveToNextPoint();
};
