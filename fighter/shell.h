// Shell: the knife, the Fighter's standard projectile.
//
// A straight throw gives it one impulse towards the tapped point and lets
// physics fly it, with a 7-second self-destruction on real time; a calculated
// throw moves it along a curved path that ends on an enemy's face (whose
// position is re-read every frame) and slows the game down halfway. In flight
// the model spins. The first contact with a layer of the hit mask spends the
// knife: it may stick into what it struck, may start the check that nails an
// enemy to a wall behind it, and hands itself to the struck object's damage
// handler, which decides what the hit does.
// Does not: choose where to throw (the Fighter does), or damage anything by
// itself.
#pragma once

#include "fighter/shell_contracts.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class HingeJoint;
class ParticleSystem;
class Rigidbody;
class SceneObject;
class Transform;
struct Contact;
}  // namespace platform
class Enemy;
namespace HyperCasual::Core {
class Settings;
}

class Shell : public platform::Component, public IShell {
 public:
  // Parts of the knife template (tuning values).
  platform::Ref<platform::SceneObject> trail;
  platform::Ref<platform::SceneObject> model;
  platform::Ref<platform::Transform> rotateAxis;
  platform::Ref<platform::Rigidbody> rg;

  // State.
  platform::Ref<platform::ParticleSystem> magicFire;
  bool isCollision = false;
  /// Straight throw: unit direction. Calculated throw: the raw offset to the
  /// face, so the push a struck enemy receives grows with the distance.
  platform::Vec3 knifeDirection{0.0f};
  platform::TweenHandle calculatedPathTween;
  platform::TweenHandle deathTween;
  platform::Ref<Enemy> enemy;
  platform::Ref<platform::Rigidbody> hitPart;
  bool checkWall = false;

  std::string_view TypeName() const override { return "Shell"; }
  void Reflect(platform::FieldVisitor& v) override;

  void LaunchShell(platform::Vec3 positionToWorld) override;
  void CalculatedLaunch(Enemy& targetEnemy);
  void EnableMagicFire();
  /// Stops the magic fire, if the knife has one.
  void StopMagicFire();
  void Hit(platform::SceneObject& target) override;
  void Pierce(platform::Transform& target);
  bool DetectedHitWall() const;
  void CheckCollisionWall();
  void RotateKnife();
  /// Puts `model` straight at its pivot and spins the pivot for the flight.
  static void Spin(platform::SceneObject* model, platform::Transform* rotateAxis);
  /// Where an aimed throw or a condition aims on an enemy: its face, or its
  /// pelvis while it has none (then its root).
  static platform::Vec3 AimPoint(const Enemy& enemy);
  void EnableAutoDestroy();

  /// Knives launched and not yet spent (the `state` report's knivesInFlight).
  static int InFlightCount();
  /// The game's tuning values the knife and its targets read; an empty set
  /// while there is no game controller.
  static const HyperCasual::Core::Settings& Tuning();

  void OnContactEnter(const platform::Contact& contact) override;

 protected:
  void OnPhysicsStep() override;
  void OnDestroy() override;

 private:
  /// Leaves the in-flight count (first hit or destruction, whichever comes first).
  void LandFlight();
  /// Takes the knife out of the hand and puts it at the Fighter's spawn point,
  /// with its sound, collider, spin and trail.
  void Release();
  static inline int inFlight_ = 0;
  bool flying_ = false;
};
