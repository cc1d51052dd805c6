// Booster: one booster's definition, a data asset set by the designers. It
// says how the Fighter attacks while the booster is active (weapon mode,
// held weapon, projectile, hand animations and their speeds) and how the
// booster is shown (name, icon, tile background).
// Does not: decide when a booster is active or for how long (the booster
// manager does), or arm the Fighter by itself (Fighter::ChangeWeaponMode does).
#pragma once

#include <memory>
#include <string>

#include "fighter/fighter.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/template.h"
#include "platform/math/types.h"
#include "platform/ui/sprite.h"
#include "platform/scene/reflect.h"

class Booster {
 public:
  /// The asset's own object name: what the active booster is stored under.
  std::string name;
  Fighter::WeaponMode weaponMode = Fighter::WeaponMode::default_throw;
  float animationAttackSpeed = 1.0f;
  float animationRunSpeed = 1.0f;
  platform::Vec3 weaponPosition{0.0f};
  platform::Vec3 weaponEuler{0.0f};  ///< degrees
  platform::AssetRef<platform::AnimatorController> animations;
  platform::AssetRef<platform::Template> weaponPrefab;
  platform::AssetRef<platform::Template> shellPrefab;
  std::string boosterName;
  platform::AssetRef<platform::Sprite> boosterIcon;
  platform::AssetRef<platform::Sprite> boosterBackground;

  void Reflect(platform::FieldVisitor& v) {
    platform::Field(v, "name", name);
    platform::Field(v, "weaponMode", weaponMode);
    platform::Field(v, "animationAttackSpeed", animationAttackSpeed);
    platform::Field(v, "animationRunSpeed", animationRunSpeed);
    platform::Field(v, "weaponPosition", weaponPosition);
    platform::Field(v, "weaponEuler", weaponEuler);
    platform::Field(v, "animations", animations);
    platform::Field(v, "weaponPrefab", weaponPrefab);
    platform::Field(v, "shellPrefab", shellPrefab);
    platform::Field(v, "boosterName", boosterName);
    platform::Field(v, "boosterIcon", boosterIcon);
    platform::Field(v, "boosterBackground", boosterBackground);
  }
};
