/*
 * Flies the boss between its points and feeds drones to the route's current waypoint. Until the
 * first arrival a waypoint trigger only sends it to a point; arriving there launches, and later
 * triggers launch directly. LaunchDrone makes at most one drone per run, lowers the waypoint's
 * `drones` and starts itself again while more are due, with a move after each pair that OnArrival
 * picks up through `repeat`. The coroutine and the move share `shooting`, `moving`, `repeat` and
 * `dronesOut`, so the order in which these are set matters. `onDestroyDrone` lowers HP until
 * Death.
 */
#include "boss/helicopter_boss.h"

#include "core/audio_handler.h"
#include "core/user.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "stages/level.h"
#include "stages/waypoint.h"
#include "stages/waypoints_manager.h"

using namespace platform;

void HelicopterBoss::Reflect(FieldVisitor& v) {
  Player::Reflect(v);
  Field(v, "graphic", graphic);
  Field(v, "vanes", vanes);
  Field(v, "HP", HP);
  Field(v, "dronePrefab", dronePrefab);
  Field(v, "launchDroneFX", launchDroneFX);
  Field(v, "droneSpawnPoint", droneSpawnPoint);
  Field(v, "droneShootPoint", droneShootPoint);
  Field(v, "moveSpeed", moveSpeed);
  Field(v, "movePoints", movePoints);
  Field(v, "rotorSound", rotorSound);
}

void HelicopterBoss::OnCreate() { instance = this; }

void HelicopterBoss::OnDestroy() {
  // A newer boss may have taken `instance`; only its present holder clears it.
  if (instance == this) instance = nullptr;
}

void HelicopterBoss::OnStart() {
  Hovering();
  RotationVanes();
  if (AudioSource* sound = rotorSound.Get(); sound && AudioHandler::soundsOn) sound->Play();
  onDestroyDrone.Add(*this, [this] {
    // HP 2 goes to 1 and the boss flies on, HP 1 goes to 0 and it dies; the first test keeps HP
    // from being lowered past 0.
    if (HP <= 0 || --HP <= 0) Death();
  });
  if (WaypointsManager* route = WaypointsManager::instance)
    route->OnWaypointTrigger.Add(*this, [this](Waypoint& w) { OnWaypoint(w); });
}

void HelicopterBoss::Hovering() {
  if (!graphic) return;
  // The hover plays on `graphic` in local space and leaves the boss's own transform to
  // MoveToPoint.
  Transform& body = graphic->transform();
  tHovering = Tweens::MoveLocal(body, body.localPosition() + Vec3(0.0f, 1.0f, 0.0f), 2.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
}

void HelicopterBoss::RotationVanes() {
  for (const Ref<SceneObject>& vane : vanes) {
    if (!vane) continue;
    Transform& t = vane->transform();
    tRotationVanes = Tweens::RotateLocal(t, EulerFromQuat(t.localRotation()) + Vec3(0.0f, 360.0f, 0.0f), 0.5f,
                                         RotateMode::FastBeyond360)
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Restart);
  }
}

Waypoint* HelicopterBoss::CurrentWaypoint() {
  const WaypointsManager* route = WaypointsManager::instance;
  if (!route || route->numberWaypoint < 0 || route->numberWaypoint >= static_cast<int>(route->waypoints.size()))
    return nullptr;
  return route->waypoints[static_cast<std::size_t>(route->numberWaypoint)].Get();
}

bool HelicopterBoss::MayLaunch(const Waypoint* w) {
  return w && w->drones >= 1 && Level::instance && Level::instance->isBossStage && User::instance &&
         User::instance->gameIsRunning;
}

void HelicopterBoss::MoveToNextPoint() {
  if (numMovePoint >= 0 && numMovePoint < static_cast<int>(movePoints.size()) &&
      movePoints[static_cast<std::size_t>(numMovePoint)])
    MoveToPoint(movePoints[static_cast<std::size_t>(numMovePoint)]->position());
}

void HelicopterBoss::MoveToPoint(Vec3 point) {
  // During a move a new target is refused unless `moveNext` is set and `shooting` is not.
  if (moving && (!moveNext || shooting)) return;
  if (numMovePoint < 0 || numMovePoint >= static_cast<int>(movePoints.size())) return;
  moving = true;
  log::Info("l");
  shooting = false;
  const Transform* towards = movePoints[static_cast<std::size_t>(numMovePoint)].Get();
  const float yaw = towards ? EulerFromQuat(towards->rotation()).y : EulerFromQuat(transform().rotation()).y;
  // `moveSpeed` is the turn's length in seconds here, but a speed for the move below, which is
  // speed based.
  Tweens::Rotate(transform(), Vec3(0.0f, yaw, 1.5f), moveSpeed);
  if (tMoveToPoint.IsActive()) tMoveToPoint.Kill();
  tMoveToPoint = Tweens::Move(transform(), point, moveSpeed)
                     .SetSpeedBased()
                     .SetEase(Ease::InOutQuad)
                                    .OnComplete([self = Ref<HelicopterBoss>(this)] {
                       if (self) self->OnArrival();
                     });
  // Set on leaving for the last point, not on reaching it: with 3 points the third move sets
  // `lastPoint`, and the index stays at 2.
  if (numMovePoint == static_cast<int>(movePoints.size()) - 1) lastPoint = true;
  else ++numMovePoint;
}

void HelicopterBoss::OnArrival() {
  dronesOut = 0;
  moveNext = false;
  moving = false;
  // A pair sent out while a move was running left `shooting` set with no
  // move of its own to clear it; every later launch would then spawn nothing.
  shooting = false;
  if (repeat) {
    StartRoutine(*this, LaunchDrone(kLaunchGap));
    repeat = false;
  }
  if (!started) {
    if (MayLaunch(CurrentWaypoint())) StartRoutine(*this, LaunchDrone(0.0f));
    // Set even if nothing was launched, so the next waypoint trigger goes straight to launching
    // instead of another move.
    started = true;
  }
}

void HelicopterBoss::OnWaypoint(Waypoint& w) {
  if (!started) {
    MoveToNextPoint();
    return;
  }
  if (MayLaunch(&w)) StartRoutine(*this, LaunchDrone(0.0f));
}

Routine HelicopterBoss::LaunchDrone(float delay) {
  co_await Wait(delay);
  if (dead) co_return;
  if (!shooting) {
    // Looked up after the wait, as the route may have moved on meanwhile.
    Waypoint* w = CurrentWaypoint();
    const std::size_t at = static_cast<std::size_t>(numSpawnPoint);
    Transform* spawn = at < droneSpawnPoint.size() ? droneSpawnPoint[at].Get() : nullptr;
    if (w && w->drones > 0) {
      w->drones -= 1;
      // Without its launch point a drone leaves from the boss itself.
      const Vec3 position = spawn ? spawn->position() : transform().position();
      if (launchDroneFX) {
        if (SceneObject* fx = Instantiate(launchDroneFX, position, QuatFromEuler({0.0f, 0.0f, 90.0f}), spawn)) {
          fx->transform().SetLocalScale(Vec3(0.3f));
          Destroy(fx, kLaunchFxSeconds);
        }
      }
      const float yaw = EulerFromQuat(transform().localRotation()).y;
      if (dronePrefab) {
        if (SceneObject* drone = Instantiate(dronePrefab, position, QuatFromEuler({0.0f, 2.0f * yaw, 0.0f}))) {
          drone->transform().SetLocalScale(Vec3(0.0f));
          Tweens::Scale(drone->transform(), Vec3(1.0f), 0.5f);
        }
      }
      if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("drone_launch");
      numSpawnPoint = numSpawnPoint < 1 ? 1 : 0;
      ++dronesOut;
      if (w->drones == 0 && !lastPoint) {
        log::Info("d");
        MoveToNextPoint();
      }
    }
  }
  // A pair is out and more are due here: move on, the rest follow on arrival.
  const Waypoint* w = CurrentWaypoint();
  // With 3 drones due and the boss at rest, the first run leaves 2 and starts another, the second
  // leaves 1 with `dronesOut` at 2 and moves off, and OnArrival resets the count and launches the
  // last.
  if (dronesOut == 2 && w && w->drones > 0) {
    repeat = true;
    // MoveToPoint clears `shooting` when it accepts the move; if it refuses because one is already
    // running, the flag stays set and holds back spawning until OnArrival.
    shooting = true;
    MoveToNextPoint();
    co_await While([this] { return tMoveToPoint.IsComplete(); });
  }
  w = CurrentWaypoint();
  if (w && w->drones != 0 && dronesOut != 2) StartRoutine(*this, LaunchDrone(kLaunchGap));
}

void HelicopterBoss::Death() {
  dead = true;
  tHovering.Kill();
  Tweens::Kill(transform());
  // `tRotationVanes` keeps only the last vane's tween, so each vane's is killed through its
  // transform.
  for (const Ref<SceneObject>& vane : vanes)
    if (vane) Tweens::Kill(vane->transform());
  if (AudioSource* sound = rotorSound.Get()) sound->Stop();
  if (Rigidbody* body = rg.Get()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
}

// Knives do nothing to the boss; HP falls through `onDestroyDrone`.
void HelicopterBoss::TakeHit(Transform&, Shell&) {}

void HelicopterBoss::TakeHitBuster(Transform&, SceneObject&, IShell&) {}
