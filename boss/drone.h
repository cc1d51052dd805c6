// Drone: the helicopter boss's attack drone, the real opponent of a boss
// stage.
//
// From the moment it is made it blocks the waypoint the route is processing
// (its box collider joins that waypoint's enemy list) and counts as a drone
// in flight for the level; it remembers that waypoint, so leaving it works
// after the route has moved on or ended. It flies to the boss's shooting
// point for the next launch in 0.6 s, then hunts: each frame it faces the
// Fighter, drifts towards it along a wandering side path kept in the camera's
// view, and while the Fighter is between throws it may dodge a metre aside
// (31 times in 101, once per pause). Within 2 units it kills the Fighter.
// A knife flings it (gravity on, a push along the knife, a random spin) and
// costs it one of `strenght`; at 0 it is destroyed once: rotors stop, the
// smoke and sparks go off, the body turns grey and falls, and it leaves the
// waypoint and the level. A destroyed drone ignores further hits, and
// booster projectiles never touch it.
// Does not: aim at anything but the Fighter, or take itself out of the scene
// (the wreck stays where it falls; its burst of smoke and sparks goes).
#pragma once

#include <vector>

#include "fighter/shell_contracts.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class AudioSource;
class BoxCollider;
class Rigidbody;
class SceneObject;
}  // namespace platform
class Waypoint;

class Drone : public platform::Component, public IDamageable {
 public:
  // Tuning values, set in the template.
  /// Knife hits it takes.
  int strenght = 2;
  /// Approach: speed / 100 units per frame.
  float speed = 3.0f;
  /// Range (x minimum, y maximum) of the wandering side speed, per 100 frames.
  platform::Vec2 sideSpeed{1.0f, 3.0f};
  /// Extra downward acceleration of a destroyed drone, m/s².
  float fallSpeed = 6.0f;
  /// The two rotors; each turns about its own Y axis.
  std::vector<platform::Ref<platform::SceneObject>> vanes;
  /// The body; its renderer's material turns grey when destroyed.
  platform::Ref<platform::SceneObject> graphic;
  /// The smoke and sparks, inactive until destroyed; removed after kFxSeconds.
  platform::Ref<platform::SceneObject> fx;
  platform::Ref<platform::Rigidbody> rg;
  /// The buzz, looping while it flies (may be absent).
  platform::Ref<platform::AudioSource> buzz;

  // State.
  platform::TweenHandle tRotationVanes1, tRotationVanes2;
  float currentSideSpeed = 0.0f;
  bool turned = false;
  bool isAttacking = false;
  bool isDead = false;
  bool isMoving = false;
  float sideDirectionDamp = 0.0f;
  platform::Vec2 previousSideDirection{0.0f};
  platform::Vec2 targetSideDirection{0.0f};
  /// The waypoint whose enemy list holds this drone.
  platform::Ref<Waypoint> waypoint;

  /// Closer than this the drone kills the Fighter; farther than kApproachDistance it closes in.
  static constexpr float kAttackDistance = 2.0f;
  static constexpr float kApproachDistance = 1.5f;
  /// Seconds of the flight to the shooting point.
  static constexpr float kShootFlight = 0.6f;
  /// Seconds the smoke and sparks stay once destroyed.
  static constexpr float kFxSeconds = 3.0f;

  std::string_view TypeName() const override { return "Drone"; }
  void Reflect(platform::FieldVisitor& v) override;

  void AddToList();
  void RotationVanes();
  void StartShoot();
  void LookAt();
  float DistanceToPlayer() const;
  platform::Vec3 DirectionToPlayer() const;
  void Attack();
  void Movement();
  void GetRandomSideDirection();
  void RandomMove();
  void MoveLeft();
  void MoveRight();
  void Move(bool enable) { isMoving = enable; }
  void Dead();

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;

  /// Destroys every living drone within `radius` of the Fighter (a revive clears the view).
  static void DestroyNear(float radius);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

 private:
  void Dodge(float side);
  platform::BoxCollider* Box() const;
  void LeaveLists();
};
