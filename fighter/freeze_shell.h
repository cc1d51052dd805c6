// FreezeShell: the ice gun's freezing bolt. It leaves the muzzle under a
// strong push with its frost glowing and a trail behind it; where it first
// lands the frost and the trail drift off, an icy burst plays, and the
// struck object gets its booster hit (an enemy starts to freeze).
// Does not: freeze anything itself (the enemy's condition does).
#pragma once

#include "fighter/booster_shell.h"

namespace platform {
class TrailRenderer;
}

class FreezeShell : public BoosterShell {
 public:
  platform::Ref<platform::ParticleSystem> FX;
  platform::Ref<platform::TrailRenderer> trail;
  platform::Ref<platform::ParticleSystem> FXHit;

  static constexpr float kImpulse = 55.0f;

  std::string_view TypeName() const override { return "FreezeShell"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  LaunchStyle Style() const override { return {"freeze_shoot", false, kImpulse}; }
  void OnLaunched() override;
  void OnHit(platform::SceneObject& target) override;
};
