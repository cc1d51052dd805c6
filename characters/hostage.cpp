/*
 * Each frame the living hostage rebuilds its list of nearby enemies, and the first empty list
 * saves it. A knife hit switches control from the animator to physics: routines stop, the parts
 * are released and pushed, and a timed routine leads to the revive offer. Revive goes the other
 * way, back to the poses that OnCreate stored, so restPoses_ must keep the same indices as
 * rgSegments. isDead blocks updates and repeated hits, while isSaved outlives death and decides
 * which sign a revived hostage shows.
 */
#include "characters/hostage.h"

#include <algorithm>

#include "characters/enemy.h"
#include "characters/knife_push.h"
#include "core/audio_handler.h"
#include "core/persistent_keys.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/animation/animator.h"
#include "platform/assets/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "stages/level.h"
#include "ui/ui_manager.h"
#include "ui/ui_revive.h"

using namespace platform;

namespace {

/// The booster under which only head shots count; hostages are spared.
constexpr std::string_view kOnlyHeadshots = "Only_Headshots";
constexpr float kHelpHideSeconds = 0.5f;
constexpr float kRewardShowSeconds = 1.0f;
constexpr float kSignsDeathSeconds = 0.35f;
constexpr float kSignsReviveSeconds = 0.35f;
/// The slow motion of a hostage's death: time scale and seconds.
constexpr float kDeathTimeScale = 0.05f;
constexpr float kDeathSlowSeconds = 1.0f;

// Ends any tween still running on the sign first, so that a shrink and a later grow never drive
// the same scale together. A missing sign is skipped.
void ScaleSign(const Ref<SceneObject>& sign, float to, float seconds) {
  if (!sign) return;
  Transform& t = sign->transform();
  Tweens::Kill(t.Id());
  Tweens::Scale(t, to, seconds);
}

// Each link from the user to the revive screen may be absent; a gap counts as not ready.
bool ReviveReady() {
  const User* user = User::instance;
  const UIRevive* screen = user && user->UIManager ? user->UIManager->reviveScreen.Get() : nullptr;
  return screen && screen->isReviveReady();
}

}  // namespace

// Only the tuning values are visited. nearbyEnemies, isSaved, isDead and restPoses_ are run state
// and stay out.
void Hostage::Reflect(FieldVisitor& v) {
  Field(v, "typeHostage", typeHostage);
  Field(v, "reward", reward);
  Field(v, "help", help);
  Field(v, "anim", anim);
  Field(v, "faceSave", faceSave);
  Field(v, "face", face);
  Field(v, "mesh", mesh);
  Field(v, "rgSegments", rgSegments);
  Field(v, "radius", radius);
}

void Hostage::OnCreate() {
  restPoses_.clear();
  for (const Ref<Rigidbody>& part : rgSegments) {
    if (!part) {
      // A missing part still gets an empty entry, so that restPoses_[i] belongs to rgSegments[i]
      // in Revive.
      restPoses_.push_back({});
      continue;
    }
    const Transform& t = part->transform();
    restPoses_.push_back({t.localPosition(), t.localRotation()});
  }
  // The parts of one body never push each other apart once it falls.
  if (!rgSegments.empty() && rgSegments[0])
    Physics::IgnoreCollisions(rgSegments[0]->sceneObject().GetComponentsInChildren<Collider>(true));
}

void Hostage::OnUpdate() {
  if (isDead || !User::instance || !User::instance->gameIsRunning) return;
  CheckEnemies();
  if (nearbyEnemies.empty() && !isSaved) Save();
}

// An enemy counts only if it is alive, not being destroyed, on the main enemy layer and has a
// collider on its own object. The distance runs between the two transforms, not the collider
// surfaces, and the limit is inclusive: with radius 5, an enemy at 5.0 is near and one at 5.1 is
// not.
void Hostage::CheckEnemies() {
  nearbyEnemies.clear();
  const Level* level = Level::instance;
  if (!level) return;
  const Vec3 here = transform().position();
  for (const Ref<Enemy>& ref : level->allEnemies) {
    const Enemy* enemy = ref.Get();
    if (!enemy || enemy->dead || enemy->IsBeingDestroyed()) continue;
    const SceneObject& body = enemy->sceneObject();
    if (body.layer() != layers::kMainEnemy) continue;
    Collider* root = body.GetComponent<Collider>();
    if (!root) continue;
    if (glm::distance(root->transform().position(), here) <= radius) nearbyEnemies.emplace_back(root);
  }
}

// isSaved is never cleared again, not even by Revive, so the level lists the hostage once and the
// animator gets one "Save".
void Hostage::Save() {
  isSaved = true;
  StartRoutine(*this, SmileLater());
  if (anim) anim->SetTrigger("Save");
  if (Level* level = Level::instance) level->hostages.emplace_back(&sceneObject());
  ScaleSign(help, 0.0f, kHelpHideSeconds);
  ScaleSign(reward, 1.0f, kRewardShowSeconds);
}

Routine Hostage::SmileLater() {
  co_await Wait(kSaveFaceDelay);
  if (face && faceSave) face->SetSharedMaterial(faceSave.shared());
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("hostage_save");
}

// One protection is enough. Without a user, only the stored booster can protect.
bool Hostage::IsProtected() {
  const User* user = User::instance;
  if (user && user->tuning().hostageGodMode) return true;
  if (Prefs::GetString(PersistentKeys::kBooster) == kOnlyHeadshots) return true;
  const Fighter* fighter = user ? user->fighter.Get() : nullptr;
  return fighter && fighter->currentWeaponMode == Fighter::WeaponMode::calculated_throw;
}

// Protection is tested before isDead, so a protected hostage destroys the knife's object even when
// it is already dead. An unprotected dead one ignores the hit and leaves the shell alone.
void Hostage::TakeHit(Transform& targetHit, Shell& shell) {
  if (IsProtected()) {
    Destroy(&shell.sceneObject());
    return;
  }
  if (isDead) return;
  isDead = true;
  SetGrey(kDeadGrey);
  ScaleSign(help, 0.0f, kSignsDeathSeconds);
  ScaleSign(reward, 0.0f, kSignsDeathSeconds);

  // Must come before DeathSequence is started below, or it would stop that too. A smile still
  // waiting from Save is dropped here.
  StopAllRoutines();
  if (anim) anim->SetEnabled(false);
  // The parts must be free before the push, because knife_push::Push refuses a kinematic body.
  HoldBody(false);
  knife_push::Push(targetHit, shell.knifeDirection, Shell::Tuning().enemyForce);

  const std::vector<AssetRef<Template>>& particles = Shell::Tuning().hitParticles;
  // The third entry is the one used here, hence the size test; a shorter list simply shows no
  // particles.
  if (particles.size() > 2 && particles[2]) Instantiate(particles[2], shell.transform().position(), QuatIdentity());

  // Readiness is read now, at the moment of the hit, and handed over as a value; the routine does
  // not ask again after its waits.
  StartRoutine(*this, DeathSequence(ReviveReady()));
}

Routine Hostage::DeathSequence(bool reviveReady) {
  // Real time: the slow motion must not stretch the wait for the offer.
  co_await WaitRealtime(kSlowmotionDelay);
  // Only the slow motion depends on readiness; the call to ShowRevive below is made either way.
  if (reviveReady && User::instance) User::instance->Slowmotion(kDeathTimeScale, kDeathSlowSeconds, false, 0.0f);
  // The first wait is taken off, so the offer comes 0.8 s after the hit: 0.05 + 0.75.
  co_await WaitRealtime(kReviveOfferDelay - kSlowmotionDelay);
  if (User::instance) User::instance->ShowRevive(nullptr);
}

void Hostage::TakeHitBuster(Transform&, SceneObject&, IShell&) { Revive(); }

void Hostage::Revive() {
  if (!isDead) return;
  if (anim) anim->SetEnabled(true);
  if (help) help->SetActive(true);
  SetGrey(kRevivedGrey);
  // A hostage saved before its death gets the reward sign back, any other the call for help.
  ScaleSign(isSaved ? reward : help, 1.0f, kSignsReviveSeconds);
  // Holding the parts comes before placing them, so that physics does not carry them on with the
  // velocity of the fall.
  HoldBody(true);
  // The fallen parts stand where the template placed them; the animator
  // moves them on from there.
  for (std::size_t i = 0; i < rgSegments.size() && i < restPoses_.size(); ++i) {
    if (!rgSegments[i]) continue;
    Transform& t = rgSegments[i]->transform();
    t.SetLocalPosition(restPoses_[i].position);
    t.SetLocalRotation(restPoses_[i].rotation);
  }
  // Cleared last; from the next update the enemy check runs again.
  isDead = false;
}

void Hostage::OnFinish() {
  if (reward) reward->SetActive(false);
  if (anim) anim->SetTrigger("Freedom");
}

void Hostage::SetGrey(float value) {
  for (const Ref<MeshRenderer>& r : mesh)
    if (r) r->material().SetFloat("_Grayscale", value);
}

// Clearing both velocities means a released part starts its fall from rest, with no motion left
// from earlier.
void Hostage::HoldBody(bool kinematic) {
  for (const Ref<Rigidbody>& part : rgSegments) {
    if (!part) continue;
    part->SetVelocity(Vec3(0.0f));
    part->SetAngularVelocity(Vec3(0.0f));
    part->SetKinematic(kinematic);
  }
}
