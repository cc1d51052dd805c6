// ExplosionItem: an explosive prop, a red barrel or a bomb.
//
// A knife or booster projectile that hits a Default item sets it off (the
// projectile is destroyed, a medium haptic pulse). The blast, centred where
// the caller says: every enemy whose root collider lies within
// `explosionRadius` is flung (a velocity change on each of its bodies) and
// killed; every glass prop within the radius shatters and its pieces are
// flung the same way, with one glass sound for the lot; then the
// "explosion" sound, a camera shake, the effect at the item, a short slow
// motion, and the item is gone. An item explodes once.
// A Trap item is one bomb of the BombsTrap above it: a hit only tells the
// trap (the projectile is left alone); the trap explodes its row in turn.
// The falling weight sets items off too.
// Does not: hurt hostages or the Fighter, or break props that are not glass.
#pragma once

#include "fighter/shell_contracts.h"
#include "platform/assets/resources.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {
class Template;
}

class ExplosionItem : public platform::Component, public IDamageable {
 public:
  enum class Type { Default = 0, Trap = 1 };

  // Tuning values, set in the template.
  Type type = Type::Default;
  /// Effect cloned at the item when it goes off; removed after kEffectSeconds.
  platform::AssetRef<platform::Template> explosionEff;
  /// Reach of the blast, metres (searches and forces).
  float explosionRadius = 4.0f;
  /// Velocity change of the blast on enemy bodies and glass pieces at its centre, m/s.
  float explosionForce = 12.0f;

  // State.
  bool exploded = false;

  static constexpr float kEffectSeconds = 5.0f;

  std::string_view TypeName() const override { return "ExplosionItem"; }
  void Reflect(platform::FieldVisitor& v) override;

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;

  /// Explodes the item with its blast centred on `explosionPosition` (world).
  void OnExplosionItem(platform::Vec3 explosionPosition);

 private:
  /// A Trap item hands the hit to its bomb trap; true when it did.
  bool ReportToTrap();
  void FlingAndKillEnemies(platform::Vec3 centre);
  void ShatterGlass(platform::Vec3 centre);
};

KNIFELINE_ENUM_NAMES(ExplosionItem::Type, "Default", "Trap")
