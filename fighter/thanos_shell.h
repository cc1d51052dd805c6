// ThanosShell: the dust shot. Thrown from the hand under a lighter push with
// its glow trailing; where it first lands the glow scatters, a puff of dust
// bursts and, on an enemy, the enemy's body parts leave the hittable layers
// (layer 24) and its souls rise from the pelvis a moment later. Then the
// struck object gets its booster hit (an enemy dissolves into dust).
// Does not: dissolve anything itself (the enemy's condition does).
#pragma once

#include "fighter/booster_shell.h"

class ThanosShell : public BoosterShell {
 public:
  /// Real seconds from the hit to the souls rising (tuning value).
  float soulsDelay = 0.5f;
  platform::Ref<platform::ParticleSystem> FX;
  platform::Ref<platform::ParticleSystem> FXHit;
  platform::Ref<platform::ParticleSystem> FXSouls;

  static constexpr float kImpulse = 40.0f;

  std::string_view TypeName() const override { return "ThanosShell"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  LaunchStyle Style() const override { return {"thanos_shoot", true, kImpulse}; }
  void OnLaunched() override;
  void OnHit(platform::SceneObject& target) override;
};
