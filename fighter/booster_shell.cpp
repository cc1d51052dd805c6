/*
 * Carries a projectile from launch to its single hit. LaunchShell asks the derived class for its
 * Style, aims and pushes the body, starts the life timer and then calls OnLaunched. A contact that
 * passes the hit mask goes through Hit to the derived OnHit, which may use HandOver to reach the
 * target's damage handler.
 */
#include "fighter/booster_shell.h"

#include "core/audio_handler.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/math/functions.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"

using namespace platform;

void BoosterShell::Reflect(FieldVisitor& v) { Field(v, "rg", rg); }

void BoosterShell::LaunchShell(Vec3 positionToWorld) {
  const LaunchStyle style = Style();
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip(style.clip);
  transform().SetParent(nullptr, true);
  const Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  if (style.fromSpawnPoint && fighter && fighter->shellSpawnPoint)
    transform().SetPosition(fighter->shellSpawnPoint->transform().position());
  // Every projectile waits in the hand (or in its template) with its collider off.
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(true);
  const Vec3 d = positionToWorld - transform().position();
  // A target point equal to the projectile's position has no direction, and normalizing it would
  // give NaN, so the current forward is used.
  const Vec3 direction = glm::length(d) > 0.0f ? glm::normalize(d) : transform().forward();
  // The quarter turn is about the flight axis itself, so it rolls the model without changing where
  // it points.
  transform().SetRotation(LookRotation(direction) * AngleAxis(90.0f, kVec3Forward));
  knifeDirection = direction;
  const float impulse = style.impulse < 0.0f ? (fighter ? fighter->speedShell : 0.0f) : style.impulse;
  if (Rigidbody* body = rg.Get()) body->AddForce(direction * impulse, ForceMode::Impulse);
  Ref<SceneObject> self(sceneObject());
  deathTween = Tweens::DelayedCall(kLifeSeconds, [self] {
    if (SceneObject* projectile = self.Get()) Destroy(projectile);
  }, true).SetTarget(Id());
  OnLaunched();
}

void BoosterShell::OnContactEnter(const Contact& contact) {
  if (isCollision) return;
  SceneObject* other = contact.otherObject();
  // A contact outside the mask leaves `isCollision` false, so the projectile can still hit
  // something later.
  if (!other || !Shell::Tuning().hitMask.Contains(other->layer())) return;
  Hit(*other);
}

void BoosterShell::Hit(SceneObject& target) {
  if (isCollision) return;
  // Set before OnHit, so a contact or Hit call arriving during the effects cannot spend the
  // projectile twice.
  isCollision = true;
  OnHit(target);
  Destroy(&sceneObject());
}

void BoosterShell::HandOver(SceneObject& target) {
  if (IDamageable* damageable = target.GetComponentInParent<IDamageable>(true))
    damageable->TakeHitBuster(target.transform(), sceneObject(), *this);
}

void BoosterShell::OnDestroy() {
  if (deathTween) deathTween.Kill();
}

void BoosterShell::Detach(SceneObject* part) {
  if (part) part->transform().SetParent(nullptr, true);
}

void BoosterShell::Detach(ParticleSystem* part) {
  if (part) part->transform().SetParent(nullptr, true);
}
