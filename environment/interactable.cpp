/*
 * Handles a prop's whole life, with `myType` choosing which paths apply. Coins are collected
 * either by a physics contact or by the per-frame distance test, and both end in CollectCoin,
 * guarded by `isDone`. Knife hits, buster hits and direct calls all meet in BreakObject, guarded
 * by `isBroken`. Breaking moves whatever must outlive the prop out of its hierarchy first, because
 * the last step switches the prop off. Every frame also checks whether the prop has been left
 * behind or has fallen too far.
 */
#include "environment/interactable.h"

#include <algorithm>
#include <string>

#include "characters/animation_item.h"
#include "characters/player.h"
#include "core/audio_handler.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/shell.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "stages/level.h"

using namespace platform;

namespace {

/// One coin turn, seconds.
constexpr float kCoinTurnSeconds = 2.0f;
/// A glass floor's support drops with this push and tumbles about the world's right axis.
constexpr float kSupportDrop = 50.0f;
constexpr float kSupportTumble = 200.0f;
/// The loose pieces' blast: strength and radius ranges, lift.
constexpr float kPieceForceMin = 2.0f, kPieceForceMax = 4.0f;
constexpr float kPieceRadiusMin = 1.0f, kPieceRadiusMax = 3.0f;
constexpr float kPieceLift = 0.5f;
/// Spin of a loose piece: each axis a whole number in [-75, 75).
constexpr int kPieceSpin = 75;
/// On the moon: the pieces drift up; glass floats off.
constexpr float kMoonDrift = 1.3f;
constexpr float kMoonGlassLift = 100.0f;

}  // namespace

void Interactable::Reflect(FieldVisitor& v) {
  Field(v, "myType", myType);
  Field(v, "triggerMask", triggerMask);
  Field(v, "activateOnTrigger", activateOnTrigger);
  Field(v, "effect", effect);
  Field(v, "box", box);
  Field(v, "audioClipKey", audioClipKey);
  Field(v, "isRandomClip", isRandomClip);
  Field(v, "boxCollider", boxCollider);
  Field(v, "destroyedBox", destroyedBox);
  Field(v, "destroyedBoxPart", destroyedBoxPart);
  Field(v, "isUseAnimation", isUseAnimation);
  Field(v, "isGlass", isGlass);
  Field(v, "glassHP", glassHP);
  Field(v, "animationItems", animationItems);
  Field(v, "isGlassFloor", isGlassFloor);
  Field(v, "supportRg", supportRg);
}

void Interactable::OnStart() {
  if (myType != InteractableType::Coin) return;
  Transform& t = transform();
  // Each loop adds another full turn to the last, and linear easing keeps the speed even across
  // the joins. The rotate mode matters because an angle 360 degrees further on is the same
  // orientation.
  Tweens::Rotate(t, EulerFromQuat(t.rotation()) + Vec3(0.0f, 360.0f, 0.0f), kCoinTurnSeconds, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

// The spin has no end of its own, so it stops with the object. A shrink started by CollectCoin
// runs on the same transform and is stopped too.
void Interactable::OnDisable() { Tweens::Kill(transform()); }

void Interactable::OnUpdate() {
  CheckFighter();
  ChekDestroy();
}

void Interactable::CheckFighter() {
  if (myType != InteractableType::Coin || isDone) return;
  const Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  const SphereCollider* trigger = GetComponent<SphereCollider>();
  if (!fighter || !trigger || !trigger->enabled()) return;
  const Transform& t = transform();
  const Vec3 centre = t.TransformPoint(trigger->center());
  const Vec3 scale = glm::abs(t.lossyScale());
  // The largest axis scale sizes the sphere, and abs allows for mirrored objects. A radius of 0.5
  // at scale (1, 2, 1) gives 1.0, plus 0.45 for the body: a reach of 1.45.
  const float reach = trigger->radius() * std::max({scale.x, scale.y, scale.z}) + kFighterRadius;
  // The nearest point of the Fighter's feet-to-head line to the coin.
  const Vec3 feet = fighter->transform().position();
  // Keeps the point on the capsule's inner line, 0.45 to 1.35 above the feet. A coin 3 m up is
  // measured from 1.35, so it is 1.65 away even when directly overhead.
  const float up = std::clamp(centre.y - feet.y, kFighterRadius, kFighterHeight - kFighterRadius);
  const Vec3 nearest = feet + Vec3(0.0f, up, 0.0f);
  if (glm::dot(centre - nearest, centre - nearest) <= reach * reach) CollectCoin();
}

void Interactable::ChekDestroy() {
  const Player* player = User::instance ? User::instance->player.Get() : nullptr;
  const Vec3 at = transform().position();
  // Stages run towards +Z here: with the player at z 40, a prop goes once it is below z 25.
  // Without a player only the height test applies.
  const bool behind = player && at.z < player->transform().position().z - kBehindDistance;
  if (behind || at.y < kFallHeight) Destroy(&sceneObject());
}

// --- Contacts ---------------------------------------------------------------------------------------

void Interactable::OnTriggerEnter(Collider& other) {
  if (isDone) return;
  if (myType == InteractableType::Coin) {
    if (other.GetComponentInParent<Player>(true)) CollectCoin();
  } else if (myType == InteractableType::Trigger) {
    if (triggerMask.Contains(other.sceneObject().layer())) FireTrigger();
  }
}

void Interactable::OnTriggerStay(Collider& other) {
  if (myType == InteractableType::Trigger && triggerMask.Contains(other.sceneObject().layer())) FireTrigger();
}

void Interactable::FireTrigger() {
  // The objects are switched on before the event fires, so its handlers find them active.
  // OnTriggerStay repeats the call, so handlers must cope with being run many times.
  for (const Ref<SceneObject>& o : activateOnTrigger)
    if (o) o->SetActive(true);
  onTriggerEnter();
}

void Interactable::CollectCoin() {
  // Set first, because the coin stays in the scene while it shrinks and further contacts would pay
  // again.
  isDone = true;
  if (User* user = User::instance) user->AddCoins(1);
  if (ParticleSystem* sparkle = effect.Get()) {
    // Detached so the sparkle neither shrinks nor is destroyed with the coin.
    sparkle->transform().SetParent(nullptr, true);
    sparkle->sceneObject().SetActive(true);
    sparkle->Play();
  }
  // Must come before the scale tween starts, as it would otherwise end that tween too.
  Tweens::Kill(transform());  // the spin
  // ChekDestroy may remove the coin during the shrink, so the callback looks it up again.
  Ref<SceneObject> self(sceneObject());
  Tweens::Scale(transform(), 0.0f, kCoinShrinkSeconds).OnComplete([self] {
    if (SceneObject* coin = self.Get()) Destroy(coin);
  });
}

// --- Hits -------------------------------------------------------------------------------------------

bool Interactable::CountGlassHit() {
  // With `glassHP` 3 the first two hits return false and the third returns true; a starting value
  // of 1 or less breaks on the first hit.
  glassHP -= 1;
  return glassHP <= 0;
}

void Interactable::TakeHit(Transform& targetHit, Shell& shell) {
  if (!IsDestructible() || isBroken) return;  // coins and triggers have nothing to break
  if (isGlass) {
    shell.Pierce(targetHit);  // the knife stays stuck in the pane
    if (CountGlassHit()) BreakObject(true);
    return;
  }
  Destroy(&shell.sceneObject());
  BreakObject(true);
  log::Info("damage interactable");
}

// Unlike TakeHit, glass here neither holds the shell nor destroys it; the hit is only counted.
void Interactable::TakeHitBuster(Transform&, SceneObject& shellObj, IShell&) {
  if (!IsDestructible() || isBroken) return;
  if (isGlass) {
    if (CountGlassHit()) BreakObject(true);
    return;
  }
  Destroy(&shellObj);
  BreakObject(true);
  log::Info("damage interactable");
}

// --- Breaking ---------------------------------------------------------------------------------------

void Interactable::BreakObject(bool playSound) {
  if (!IsDestructible() || isBroken) return;
  // Set before any side effect, so a call that arrives during the break returns at once.
  isBroken = true;
  if (box) box->SetActive(false);
  if (BoxCollider* collider = boxCollider.Get()) collider->SetEnabled(false);
  UseAnumation();
  UseSupport();

  if (playSound && !audioClipKey.empty())
    if (AudioHandler* audio = AudioHandler::instance.Get()) {
      std::string key = audioClipKey;
      // The upper bound is exclusive, giving 1 or 2. Only the local copy gets the suffix, so the
      // "hit_glass" comparison further down still matches.
      if (isRandomClip) key += std::to_string(Random::Global().Range(1, 3));
      audio->PlayClip(key);
    }

  if (SceneObject* pieces = destroyedBox.Get()) {
    pieces->SetActive(true);
    // The pieces appear where the model stood, which may differ from the prop's own position; the
    // blast below is centred on the prop.
    if (box) pieces->transform().SetPosition(box->transform().position());
    pieces->transform().SetParent(nullptr, true);
  }

  Random& random = Random::Global();
  const Vec3 centre = transform().position();
  const bool moon = Level::instance && Level::instance->locationType == Level::LocationType::Moon;
  for (const Ref<Rigidbody>& part : destroyedBoxPart) {
    Rigidbody* piece = part.Get();
    if (!piece) continue;
    piece->transform().SetParent(nullptr, true);
    // A kinematic body ignores forces, so this has to precede the blast and the spin.
    piece->SetKinematic(false);
    piece->AddExplosionForce(random.Range(kPieceForceMin, kPieceForceMax), centre,
                             random.Range(kPieceRadiusMin, kPieceRadiusMax), kPieceLift, ForceMode::Impulse);
    piece->AddTorque(Vec3(static_cast<float>(random.Range(-kPieceSpin, kPieceSpin)),
                          static_cast<float>(random.Range(-kPieceSpin, kPieceSpin)),
                          static_cast<float>(random.Range(-kPieceSpin, kPieceSpin))));
    Destroy(&piece->sceneObject(), kPieceSeconds);
  }
  if (moon)
    for (const Ref<Rigidbody>& part : destroyedBoxPart) {
      Rigidbody* piece = part.Get();
      if (!piece) continue;
      // Gravity goes off, but the blast and spin already applied remain. Glass gets both upward
      // forces, 1.3 + 100 = 101.3.
      piece->SetUseGravity(false);
      piece->AddForce(Vec3(0.0f, kMoonDrift, 0.0f));
      if (audioClipKey == "hit_glass") piece->AddForce(Vec3(0.0f, kMoonGlassLift, 0.0f));
    }

  // Last, since anything still parented to the prop disappears with it.
  sceneObject().SetActive(false);
}

void Interactable::UseAnumation() {
  if (isUseAnimation) return;
  for (const Ref<AnimationItem>& item : animationItems)
    if (AnimationItem* a = item.Get()) a->StopColorAnimation();
}

void Interactable::UseSupport() {
  if (!isGlassFloor) return;
  Rigidbody* support = supportRg.Get();
  if (!support) return;
  // Loose from the prop, which is switched off once broken.
  support->transform().SetParent(nullptr, true);
  support->SetKinematic(false);
  support->AddForce(Vec3(0.0f, -kSupportDrop, 0.0f), ForceMode::Impulse);
  support->AddTorque(Vec3(kSupportTumble, 0.0f, 0.0f), ForceMode::Impulse);
  Destroy(&support->sceneObject(), kSupportSeconds);
}
