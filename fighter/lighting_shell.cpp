/*
 * Shows the shot at the gun, on the bolt and at the struck object, then hands that object over.
 * Effects at the gun and on the target are instantiated from templates, while the flight effect
 * and the impact are the bolt's own objects.
 */
#include "fighter/lighting_shell.h"

#include "core/user.h"
#include "fighter/fighter.h"
#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"

using namespace platform;

namespace {
/// Seconds the sparks run over the struck object.
constexpr float kSparksSeconds = 1.0f;
}  // namespace

void LightingShell::Reflect(FieldVisitor& v) {
  BoosterShell::Reflect(v);
  Field(v, "FX", FX);
  Field(v, "FXHitImpact", FXHitImpact);
  Field(v, "FXHitMuzzleFlash", FXHitMuzzleFlash);
  Field(v, "FXOnEnemy", FXOnEnemy);
}

void LightingShell::OnLaunched() {
  log::Info("launch lighting");
  // Without a user or fighter the flash still appears, but unrotated and without a parent to
  // follow.
  const Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  if (FXHitMuzzleFlash) {
    const Quat aim = fighter && fighter->weaponBulletStart ? fighter->weaponBulletStart->rotation() : QuatIdentity();
    if (SceneObject* flash = Instantiate(FXHitMuzzleFlash, transform().position() + Vec3(0.0f, 0.1f, 0.0f), aim))
      if (fighter && fighter->handAnim) flash->transform().SetParent(&fighter->handAnim->transform(), true);
  }
  if (FX) FX->SetActive(true);
}

void LightingShell::OnHit(SceneObject& target) {
  if (ParticleSystem* impact = FXHitImpact.Get()) {
    // The impact is cut loose before it plays, so it no longer depends on the bolt's transform.
    Detach(impact);
    impact->Play();
  }
  // The sparks start at the struck object's own position, not at the point of contact.
  if (FXOnEnemy)
    if (SceneObject* sparks = Instantiate(FXOnEnemy, target.transform().position(), QuatIdentity()))
      Destroy(sparks, kSparksSeconds);
  HandOver(target);
}
