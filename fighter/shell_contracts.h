// The two contracts shared by every projectile and every target.
//
// IShell is what the Fighter launches: a knife or a booster projectile. It
// flies towards a world point, and applies its effect to the object it struck.
// IDamageable is what a projectile can affect (enemies, hostages, drones, the
// boss, trap buttons and weights, breakable props, explosive items). The
// struck transform is the part that was touched (a body part, a glass pane),
// not necessarily the target's root; a handler may destroy the projectile.
// IBreakable is what a blast breaks outright (glass panes): several broken by
// one blast share one break sound.
// Does not: decide what a hit does; each implementer does that.
#pragma once

#include "platform/math/types.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform
class Shell;

class IShell {
 public:
  virtual ~IShell() = default;
  /// Launches the projectile towards a world point.
  virtual void LaunchShell(platform::Vec3 positionToWorld) = 0;
  /// Applies the projectile's effect to the scene object it struck.
  virtual void Hit(platform::SceneObject& target) = 0;
};

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  /// A knife struck `targetHit`.
  virtual void TakeHit(platform::Transform& targetHit, Shell& shell) = 0;
  /// A booster projectile (`shellObj`, behaving as `shell`) struck `targetHit`.
  virtual void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) = 0;
};

class IBreakable {
 public:
  virtual ~IBreakable() = default;
  /// Breaks the object; `playSound` false breaks it silently.
  virtual void BreakObject(bool playSound) = 0;
};
