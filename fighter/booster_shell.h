// BoosterShell: what the four booster projectiles share. Launched, it leaves
// the hand (or the muzzle), switches its collider on, turns along its flight
// and gets one impulse; 7 real seconds later it removes itself if it has hit
// nothing. Its first contact with a layer of the hit mask is its only one:
// the kind plays its hit effects and hands itself to what it struck
// (IDamageable::TakeHitBuster), and the projectile goes at once.
// Does not: decide what a hit does to the target (the target does), or pick
// the kind's effects (DynamiteShell, FreezeShell, LightingShell, ThanosShell).
#pragma once

#include <string_view>

#include "fighter/shell_contracts.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class ParticleSystem;
class Rigidbody;
struct Contact;
}  // namespace platform

class BoosterShell : public platform::Component, public IShell {
 public:
  platform::Ref<platform::Rigidbody> rg;
  bool isCollision = false;
  platform::Vec3 knifeDirection{0.0f};
  platform::TweenHandle deathTween;

  void Reflect(platform::FieldVisitor& v) override;
  void LaunchShell(platform::Vec3 positionToWorld) override;
  void Hit(platform::SceneObject& target) override;
  void OnContactEnter(const platform::Contact& contact) override;

  /// Seconds of real time an unspent projectile lives.
  static constexpr float kLifeSeconds = 7.0f;

 protected:
  /// The kind's launch: where it starts, how hard it is pushed, what it plays.
  struct LaunchStyle {
    std::string_view clip;
    bool fromSpawnPoint = false;  ///< moved to the Fighter's spawn point, else it leaves where it is
    float impulse = 0.0f;         ///< negative: the Fighter's throw speed
  };
  virtual LaunchStyle Style() const = 0;
  /// The kind's own launch steps, once the projectile is on its way.
  virtual void OnLaunched() {}
  /// The kind's hit: its effects and the hand-over (HandOver), in its order.
  virtual void OnHit(platform::SceneObject& target) = 0;
  /// Gives the projectile to the first damage handler on `target` or above.
  void HandOver(platform::SceneObject& target);
  void OnDestroy() override;

  /// Detaches `part` from the projectile, keeping its place in the world.
  static void Detach(platform::SceneObject* part);
  static void Detach(platform::ParticleSystem* part);
};
