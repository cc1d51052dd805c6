/*
 * Plays the special ways an enemy is struck: frozen, shocked, turned to dust or blown up. The
 * first three put another material on the figure, hold the enemy still through currentSpeed and
 * Cutscene, and deal the damage or death later from a routine or a tween callback. typeCondition
 * marks the running condition and keeps the same one from starting twice. The enemy can vanish
 * during those waits, so delayed code holds it by Ref and tests it again before use.
 */
#include "characters/condition.h"

#include <vector>

#include "characters/ai.h"
#include "characters/enemy.h"
#include "characters/procedural_ragdoll.h"
#include "characters/ragdoll_movement.h"
#include "core/audio_handler.h"
#include "core/settings.h"
#include "core/user.h"
#include "fighter/follow.h"
#include "fighter/shell.h"
#include "platform/log/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "stages/level.h"
#include "ui/ui_manager.h"

using namespace platform;
using HyperCasual::Core::LocationType;

namespace {

void PlaySound(std::string_view key) {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip(key);
}

/// A copy of the condition look at `path` wearing the texture of `worn`
/// (and, with `keepColour`, its colour, so the enemy stays recognisable under it).
std::shared_ptr<Material> LookFor(const char* path, const Material* worn, bool keepColour) {
  // The loaded look is cloned because callers change its texture, colour and tweened values;
  // writing to the loaded one would change it for its other users too. With no worn material the
  // clone keeps its own texture.
  std::shared_ptr<const Material> look = MaterialLibrary::Load(path);
  if (!look) return nullptr;
  std::shared_ptr<Material> copy = look->Clone();
  if (worn) {
    copy->SetMainTexture(worn->mainTexture());
    if (keepColour && worn->HasProperty("_Color") && copy->HasProperty("_Color")) copy->SetColor(worn->color());
  }
  return copy;
}

/// The renderers the condition's look goes on: the whole figure but its face
/// and the bat it holds (they have their own parts to play).
std::vector<MeshRenderer*> BodyRenderers(const Enemy& enemy) {
  std::vector<MeshRenderer*> body;
  for (MeshRenderer* renderer : enemy.GetComponentsInChildren<MeshRenderer>(true)) {
    if (renderer == enemy.face.Get()) continue;
    if (enemy.weapon && renderer->transform().IsChildOf(*enemy.weapon)) continue;
    body.push_back(renderer);
  }
  return body;
}

/// One copy of the look per body renderer; the copies are what the
/// condition's tweens drive.
std::vector<std::shared_ptr<Material>> DressBody(Enemy& enemy, const char* path, bool keepColour) {
  std::vector<std::shared_ptr<Material>> copies;
  for (MeshRenderer* renderer : BodyRenderers(enemy)) {
    std::shared_ptr<Material> copy = LookFor(path, renderer->sharedMaterial(), keepColour);
    // Each renderer asks for the same path, so one failed load ends the loop; the renderers not
    // reached keep the material they wear.
    if (!copy) break;
    renderer->SetMaterial(copy);
    copies.push_back(std::move(copy));
  }
  return copies;
}

/// Tweens `property` of every material in `looks` from the look's own start
/// value to `end`.
Tween DriveLooks(std::vector<std::shared_ptr<Material>> looks, const char* property, float end, float duration) {
  // The tween runs on this shared number, not on a material, so an empty list still gives a tween
  // of full length, from 0 to `end`. Thanos relies on that: its kill hangs on the completion.
  // `property` is kept as a bare pointer and must outlive the tween, as string literals do.
  auto value = std::make_shared<float>(looks.empty() ? 0.0f : looks.front()->GetFloat(property));
  return Tweens::To([value] { return *value; },
                    [value, looks = std::move(looks), property](float v) {
                      *value = v;
                      for (const std::shared_ptr<Material>& look : looks) look->SetFloat(property, v);
                    },
                    end, duration);
}

}  // namespace

void Condition::Reflect(FieldVisitor& v) {
  Field(v, "typeCondition", typeCondition);
  Field(v, "frozenPartsPrefab", frozenPartsPrefab);
  Field(v, "isFly", isFly);
  Field(v, "isStartFly", isStartFly);
}

void Condition::OnStart() {
  // Dynamite works with these copies, so a change to the tuning after this point does not reach
  // this component.
  dynamiteForce = Shell::Tuning().dynamiteForce;
  dynamiteRadius = Shell::Tuning().dynamiteRadius;
}

// Tweens and delayed calls started here carry this Id as their target, so one call ends them all
// with the component.
void Condition::OnDestroy() { Tweens::Kill(Id()); }

// --- Freeze -------------------------------------------------------------------------------------------

void Condition::Freeze(Enemy& enemy) {
  if (typeCondition == TypeCondition::Freeze) return;
  StartRoutine(*this, FreezeCor(enemy));
}

// Takes a Ref by value since the routine outlives the call that started it, and a plain reference
// could dangle after a wait.
Routine Condition::FreezeCor(Ref<Enemy> target) {
  typeCondition = TypeCondition::Freeze;
  PlaySound("freeze_froze");
  Enemy* enemy = target.Get();
  DriveLooks(DressBody(*enemy, "Boosters/Frozen", true), "_DissolveAmount", 2.0f, 2.0f).SetEase(Ease::Linear).SetTarget(Id());
  enemy->currentSpeed = 0.0f;
  enemy->Cutscene = true;
  float f = 0.0f;
  while (f < 1.0f) {
    if (!target) co_return;
    // Slows the ragdoll in step with f: at f = 0.25 it runs at 0.75. The speed is written before f
    // advances, so the first pass writes 1 and the last one leaves a little above 0.
    if (RagdollMovement* movement = target->ragdollMovement.Get()) movement->simulationSpeed = 1.0f - f;
    f += Time::deltaTime() / kFreezeSeconds;
    co_await NextFrame();
  }
  // The check inside the loop does not cover the last wait: once f reaches 1 the loop ends without
  // another pass, so the enemy is looked up afresh.
  if (!(enemy = target.Get())) co_return;
  if (Follow* camera = Follow::UserCamera()) camera->Shake(0.1f, 0.2f, 10, 0.0f);
  if (Rigidbody* pelvis = enemy->pelvis.Get()) FrozenExplosion(pelvis->position(), pelvis->rotation());
  else FrozenExplosion(enemy->transform().position(), enemy->transform().rotation());
  enemy->DropBat();
  PlaySound("freeze_death");
  typeCondition = TypeCondition::None;
  enemy->InstantDead(1.0f);
}

void Condition::FrozenExplosion(Vec3 centre, Quat rotation) {
  const HyperCasual::Core::Settings& tuning = Shell::Tuning();
  if (tuning.BoosterFrostExplosion)
    Instantiate(tuning.BoosterFrostExplosion, centre + Vec3(0.0f, 0.6f, 0.0f), QuatIdentity());
  SceneObject* pieces = frozenPartsPrefab ? Instantiate(frozenPartsPrefab, centre, rotation) : nullptr;
  if (!pieces) return;
  const bool moon = Level::instance && Level::instance->locationType == LocationType::Moon;
  std::vector<Rigidbody*> bodies = pieces->GetComponentsInChildren<Rigidbody>(true);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody* piece = bodies[i];
    if (moon) piece->SetUseGravity(false);
    piece->AddExplosionForce(4.0f, centre + Vec3(0.0f, 1.0f, 0.0f), 4.0f, 0.5f, ForceMode::VelocityChange);
    // Pieces vanish one after another: the first after 1.0 s, the tenth after 1.9 s. A holder of
    // ten goes at 2.0 s, so it does not take a piece away early.
    Destroy(&piece->sceneObject(), 1.0f + 0.1f * static_cast<float>(i));
  }
  // The holder of the pieces goes with the last of them.
  Destroy(pieces, 1.0f + 0.1f * static_cast<float>(bodies.size()));
}

// --- Electric shock -------------------------------------------------------------------------------------

void Condition::Shocked(Enemy& enemy) {
  if (typeCondition == TypeCondition::Shocked || enemy.dead) return;
  typeCondition = TypeCondition::Shocked;
  enemy.Cutscene = true;
  enemy.currentSpeed = 0.0f;
  if (RagdollMovement* movement = enemy.ragdollMovement.Get()) movement->simulationSpeed = 0.0f;
  // Cutscene only stops AI from chasing; within 2 m it would still call Attack, so the driver is
  // made static as well.
  if (AI* ai = enemy.aiScript.Get()) ai->isStatic = true;
  if (enemy.face) enemy.face->sceneObject().SetActive(false);

  const std::vector<MeshRenderer*> body = BodyRenderers(enemy);
  // One material serves all the body renderers, dressed after the first of them; no tween drives
  // it, so separate copies as in DressBody are not needed.
  std::shared_ptr<Material> look = LookFor("Boosters/Shocked", body.empty() ? nullptr : body.front()->sharedMaterial(), false);
  Ref<Enemy> target(enemy);
  std::vector<Ref<MeshRenderer>> dressed(body.begin(), body.end());
  flashCor = StartRoutine(*this, Flash(target, std::move(dressed), look));
  if (RagdollMovement* movement = enemy.ragdollMovement.Get()) movement->SetTPose(0.15f);

  // Shaking waits the same 0.15 s that is passed to SetTPose.
  Tweens::DelayedCall(0.15f, [target] {
    if (target && target->ragdollMovement) target->ragdollMovement->ShakeParts(0.1f, 3.0f);
  }, true).SetTarget(Id());
  PlaySound("lightning_death");
  Ref<Condition> self(*this);
  Tweens::DelayedCall(kShockSeconds, [self, target] {
    Condition* condition = self.Get();
    Enemy* enemy = target.Get();
    if (!condition || !enemy) return;
    // Ends Flash before the skeleton is hidden; otherwise its next pass would show the skeleton
    // again and put the shock look back on.
    platform::StopAllRoutines(*condition);
    if (enemy->skelet) enemy->skelet->SetActive(false);
    if (enemy->face) enemy->face->sceneObject().SetActive(true);
    if (RagdollMovement* movement = enemy->ragdollMovement.Get()) {
      movement->ResetPose();
      movement->TweensKill();
    }
    enemy->TakeDamage(8.0f, false, false);
    const ProceduralRagdoll* lift = enemy->proceduralRagdoll.Get();
    // The push goes to the second balance part, so the list needs at least two entries; with
    // fewer, the enemy takes the damage but gets no push.
    Rigidbody* chest = lift && lift->partsForBalance.size() > 1 ? lift->partsForBalance[1].rg.Get() : nullptr;
    if (chest && enemy->pelvis) chest->AddForce(-enemy->pelvis->transform().forward() * 150.0f, ForceMode::Impulse);
  }, true).SetTarget(Id());
}

// Shows the skeleton for 0.1 s and hides it for 0.1 s, in real time, so slow motion does not
// stretch the flicker. It ends by itself only when the enemy is gone; otherwise the delayed call
// in Shocked stops it.
Routine Condition::Flash(Ref<Enemy> target, std::vector<Ref<MeshRenderer>> body, std::shared_ptr<Material> look) {
  while (target) {
    if (look)
      for (const Ref<MeshRenderer>& renderer : body)
        if (renderer) renderer->SetMaterial(look);
    if (target->skelet) target->skelet->SetActive(true);
    co_await WaitRealtime(0.1f);
    if (!target) co_return;
    if (target->skelet) target->skelet->SetActive(false);
    co_await WaitRealtime(0.1f);
  }
}

// --- Dust ---------------------------------------------------------------------------------------------

void Condition::Thanos(Enemy& enemy) {
  if (typeCondition == TypeCondition::Thanos) return;
  typeCondition = TypeCondition::Thanos;
  std::vector<std::shared_ptr<Material>> body = DressBody(enemy, "Boosters/Thanos", true);
  std::vector<std::shared_ptr<Material>> face;
  // BodyRenderers leaves the face out, so it gets its own look here and its own tween of the same
  // length and easing, to dissolve together with the body.
  if (MeshRenderer* renderer = enemy.face.Get())
    if (std::shared_ptr<Material> copy = LookFor("Boosters/Thanos", renderer->sharedMaterial(), true)) {
      renderer->SetMaterial(copy);
      face.push_back(std::move(copy));
    }
  enemy.DropBat();
  DriveLooks(std::move(face), "_Amount", 2.0f, kDustSeconds).SetEase(Ease::InSine).SetTarget(Id());
  Ref<Condition> self(*this);
  Ref<Enemy> target(enemy);
  // Only the body's tween carries the completion callback, so the enemy is killed once, when the
  // dust has run its full time.
  DriveLooks(std::move(body), "_Amount", 2.0f, kDustSeconds)
      .SetEase(Ease::InSine)
      .SetTarget(Id())
      .OnComplete([self, target] {
        if (!self || !target) return;
        target->InstantDead(0.0f);
        self->typeCondition = TypeCondition::None;
      });
  enemy.currentSpeed = 0.0f;
  enemy.Cutscene = true;
}

// --- Dynamite -----------------------------------------------------------------------------------------

void Condition::Dynamite(Enemy& enemy, SceneObject& shell) {
  const Vec3 p = shell.transform().position();
  enemy.TakeDamage(4.0f, false, false);
  for (const Ref<Rigidbody>& part : enemy.rgSegments)
    if (part) part->AddExplosionForce(dynamiteForce, p, dynamiteRadius, 0.5f, ForceMode::VelocityChange);
  // Asks for slow motion only at normal speed, so a blast while time is already slowed or stopped
  // does not request it again.
  if (Time::timeScale() == 1.0f && User::instance) User::instance->Slowmotion(0.1f, 0.5f, true, 0.0f);
  StartRoutine(*this, DynamiteCor());
}

// Dynamite does not set typeCondition itself. Whatever value it holds stays readable for the rest
// of the blast's frame and is cleared on the next one.
Routine Condition::DynamiteCor() {
  co_await NextFrame();
  typeCondition = TypeCondition::None;
}
