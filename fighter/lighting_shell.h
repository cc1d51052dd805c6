// LightingShell: the lightning gun's arc. At the shot a muzzle flash bursts
// from the gun and follows the hand; the bolt flies under a strong push with
// its crackle on. Where it first lands the impact flashes, a few sparks run
// over the struck object for a second, and the object gets its booster hit
// (an enemy is electrocuted).
// Does not: shock anything itself (the enemy's condition does).
#pragma once

#include "fighter/booster_shell.h"
#include "platform/assets/template.h"

class LightingShell : public BoosterShell {
 public:
  platform::Ref<platform::SceneObject> FX;
  platform::Ref<platform::ParticleSystem> FXHitImpact;
  platform::AssetRef<platform::Template> FXHitMuzzleFlash;
  platform::AssetRef<platform::Template> FXOnEnemy;

  static constexpr float kImpulse = 55.0f;

  std::string_view TypeName() const override { return "LightingShell"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  LaunchStyle Style() const override { return {"lightning_shoot", false, kImpulse}; }
  void OnLaunched() override;
  void OnHit(platform::SceneObject& target) override;
};
