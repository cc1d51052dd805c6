/*
 * Walking and striking are animated by adding to stored angles each physics step and writing them
 * to the bones. OnCreate takes the start angles, which serve as the centre for the limits of legs
 * and striking arm. rightStep, flipped by LegStep, sets the direction for the hands and spine as
 * well, which is why the legs go first. A T-pose ends the walking steps and hands the bones to
 * tweens, which run until they finish or TweensKill stops them.
 */
#include "characters/ragdoll_movement.h"

#include <cmath>

#include "core/user.h"
#include "platform/log/log.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {

// A missing bone reads as zero angles; Write and Kill skip it likewise.
Vec3 LocalAngles(const Ref<Transform>& bone) { return bone ? bone->localEulerAngles() : kVec3Zero; }

// `angles` turned by whole turns, per axis, to lie within 180° of `near`.
Vec3 Nearest(Vec3 angles, const Vec3& near) {
  // Angles read from a bone can jump by a full turn, which would upset the limit tests. For 350
  // near 10, (10 - 350) / 360 rounds to -1, giving -10.
  for (int i = 0; i < 3; ++i) angles[i] += 360.0f * std::round((near[i] - angles[i]) / 360.0f);
  return angles;
}

void Write(const Ref<Transform>& bone, const Vec3& angles) {
  if (bone) bone->SetLocalEulerAngles(angles);
}

void Kill(const Ref<Transform>& bone) {
  if (bone) Tweens::Kill(bone->Id());
}

}  // namespace

// The running angles are not visited; SaveCurrentRotation reads them from the bones.
void RagdollMovement::LegParts::Reflect(FieldVisitor& v) {
  Field(v, "minUpAngle", minUpAngle);
  Field(v, "maxUpAngle", maxUpAngle);
  Field(v, "minLowerAngle", minLowerAngle);
  Field(v, "maxLowerAngle", maxLowerAngle);
  Field(v, "isInvertAxis", isInvertAxis);
}

void RagdollMovement::HandParts::Reflect(FieldVisitor& v) {
  Field(v, "minAttackAngle", minAttackAngle);
  Field(v, "maxAttackAngle", maxAttackAngle);
}

void RagdollMovement::TPoseSettings::Reflect(FieldVisitor& v) {
  Field(v, "legLocalEulerZ", legLocalEulerZ);
  Field(v, "headLocalEulerZ", headLocalEulerZ);
  Field(v, "rightHandLocalEuler", rightHandLocalEuler);
  Field(v, "leftHandLocalEuler", leftHandLocalEuler);
}

void RagdollMovement::Reflect(FieldVisitor& v) {
  Field(v, "activeHand", activeHand);
  Field(v, "head", head);
  Field(v, "middleSpine", middleSpine);
  Field(v, "hips", hips);
  Field(v, "activeArm", activeArm);
  Field(v, "activeForeArm", activeForeArm);
  Field(v, "secondArm", secondArm);
  Field(v, "secondForeArm", secondForeArm);
  Field(v, "leftUpLeg", leftUpLeg);
  Field(v, "leftLeg", leftLeg);
  Field(v, "rightUpLeg", rightUpLeg);
  Field(v, "rightLeg", rightLeg);
  Field(v, "legParts", legParts);
  Field(v, "handParts", handParts);
  Field(v, "TposeSettings", TposeSettings);
  Field(v, "speedLeg", speedLeg);
  Field(v, "speedHand", speedHand);
  Field(v, "speedAttack", speedAttack);
  Field(v, "speedSpine", speedSpine);
  Field(v, "simulationSpeed", simulationSpeed);
}

void RagdollMovement::OnCreate() {
  // Both read the same angles; the starts first, so the saved angles are
  // taken against them as on every later call.
  GetStartRotation();
  SaveCurrentRotation();
}

// Nothing here clears isTPose, so after SetTPose a change is only logged and dropped.
void RagdollMovement::SetMovementState(bool value) {
  if (isTPose) {
    log::Info("Character isTPose ! Dont change isMovement.");
    return;
  }
  isMovement = value;
}

void RagdollMovement::SaveCurrentRotation() {
  // Compared with the start angles: read in the same turn as those.
  auto read = [](const Ref<Transform>& bone, const Vec3& start) { return Nearest(LocalAngles(bone), start); };
  legParts.upLeftRotate = read(leftUpLeg, upLStart);
  legParts.lowerLeftRotate = read(leftLeg, lowerLStart);
  legParts.upRightRotate = read(rightUpLeg, upRStart);
  legParts.lowerRightRotate = read(rightLeg, lowerRStart);
  handParts.attackHandRotate = read(activeArm, hAttackStart);
  // These and the spine are only added to, never compared with a start angle, so they are stored
  // as read.
  handParts.batHandRotate = LocalAngles(activeForeArm);
  handParts.emptyHandRotate = LocalAngles(secondArm);
  handParts.emptyHandRotate2 = LocalAngles(secondForeArm);
  // Kept as the pose that ResetAttackHand returns to.
  handParts.attackHandStartRotation = handParts.attackHandRotate;
  spineRotate = LocalAngles(middleSpine);
}

void RagdollMovement::GetStartRotation() {
  upLStart = LocalAngles(leftUpLeg);
  lowerLStart = LocalAngles(leftLeg);
  upRStart = LocalAngles(rightUpLeg);
  lowerRStart = LocalAngles(rightLeg);
  hAttackStart = LocalAngles(activeArm);
}

// Equals 1 at simulation speed 1 and a fixed step of 0.02 s, so speeds are degrees per such a
// step. A step of 0.01 s gives 0.5 and the same motion per second.
float RagdollMovement::RateFactor() const { return simulationSpeed * Time::fixedDeltaTime() * 50.0f; }

void RagdollMovement::OnPhysicsStep() {
  if (!User::instance || !User::instance->gameIsRunning) return;
  const float k = RateFactor();
  // An attack runs whether or not the character walks. It comes first and changes spineRotate, to
  // which SpineStep then adds, so the last write of the spine holds both.
  if (isAttack) AttackStep(k);
  if (isMovement && !isTPose) {
    LegStep(k);
    HandStep(k);
    SpineStep(k);
  }
}

void RagdollMovement::LegStep(float k) {
  const float d = speedLeg * k;
  LegParts& l = legParts;
  // One phase: `fwd` swings forward, `back` backward; each test reads the
  // value as the lines before it left it.
  auto phase = [&](Vec3& fwdUp, const Vec3& fwdUpStart, Vec3& backUp, const Vec3& backUpStart, Vec3& fwdLow,
                   const Vec3& fwdLowStart, Vec3& backLow, const Vec3& backLowStart) {
    // The limit is tested before the step is added, so a leg can pass it by up to one step. From 0
    // with a limit of 30 and d = 4, it reaches 28, passes the test once more and stops at 32.
    if (fwdUp.x <= fwdUpStart.x + l.maxUpAngle) fwdUp.x += d;
    // minUpAngle is added to the start, so a backward swing beyond the start needs a negative
    // value. A leg that reaches this limit early waits there for the phase to end.
    if (backUp.x >= backUpStart.x + l.minUpAngle) backUp.x -= d;
    if (l.isInvertAxis) {
      if (fwdLow.x <= fwdLowStart.x + l.maxLowerAngle) fwdLow.x += d;
      if (backLow.x >= backLowStart.x + l.minLowerAngle) backLow.x -= d;
    } else {
      // Here the knees bend the other way. With starts at 0, maxLowerAngle 40 and minLowerAngle
      // 10, the forward one goes down to about -40 and the backward one up to about 10.
      if (fwdLow.x >= fwdLowStart.x - l.maxLowerAngle) fwdLow.x -= d;
      if (backLow.x <= backLowStart.x + l.minLowerAngle) backLow.x += d;
    }
    // The forward upper leg alone ends the phase; the other three angles may still be short of
    // their limits.
    return fwdUp.x >= fwdUpStart.x + l.maxUpAngle;  // the phase ends
  };
  // The two calls differ only in which leg is passed as forward, and the finished phase hands over
  // to the other.
  if (rightStep) {
    if (phase(l.upRightRotate, upRStart, l.upLeftRotate, upLStart, l.lowerRightRotate, lowerRStart,
              l.lowerLeftRotate, lowerLStart))
      rightStep = false;
  } else {
    if (phase(l.upLeftRotate, upLStart, l.upRightRotate, upRStart, l.lowerLeftRotate, lowerLStart,
              l.lowerRightRotate, lowerRStart))
      rightStep = true;
  }
  Write(rightUpLeg, l.upRightRotate);
  Write(leftUpLeg, l.upLeftRotate);
  Write(rightLeg, l.lowerRightRotate);
  Write(leftLeg, l.lowerLeftRotate);
}

// The arms have no angle limits of their own; they turn back only because rightStep flips.
void RagdollMovement::HandStep(float k) {
  HandParts& h = handParts;
  float a;
  if (activeHand == ActiveHand::Right) {
    const Vec3 swing(speedHand * k);
    h.batHandRotate += rightStep ? swing : -swing;
    a = rightStep ? 50.0f : -50.0f;
  } else {
    // Per step, not scaled by the rate factor.
    h.batHandRotate.x += rightStep ? -speedHand : speedHand;
    a = rightStep ? -50.0f : 50.0f;
  }
  const float scaledStep = simulationSpeed * Time::fixedDeltaTime();
  // With the right hand active on a right step of 0.02 s at simulation speed 1, a is 50: the
  // second arm turns -0.35° about z and its forearm +0.5° about x.
  h.emptyHandRotate.z += scaledStep * -a * 0.35f;
  h.emptyHandRotate2.x += scaledStep * a * 0.5f;
  Write(activeForeArm, h.batHandRotate);
  Write(secondArm, h.emptyHandRotate);
  Write(secondForeArm, h.emptyHandRotate2);
}

void RagdollMovement::SpineStep(float k) {
  // Unlimited too, so how far the spine twists depends on how long each leg phase lasts.
  spineRotate.y += rightStep ? speedSpine * k : -speedSpine * k;
  Write(middleSpine, spineRotate);
}

// The arm first winds up, then strikes back at three times the rate. With s = 0, minAttackAngle
// 30, maxAttackAngle 60 and rate 10, x runs 0, -10, -20, -30, -40, then -10, 20, 50, 80. Beyond
// the upper limit neither branch applies, and the arm holds until ResetAttackHand.
void RagdollMovement::AttackStep(float k) {
  HandParts& h = handParts;
  Vec3& arm = h.attackHandRotate;
  const float s = hAttackStart.x;
  const float rate = speedAttack * k;
  const bool right = activeHand == ActiveHand::Right;
  if (arm.x >= s - h.minAttackAngle && !h.isBack) {
    arm += Vec3(-rate, right ? -rate : rate, 0.0f);
    spineRotate.y += right ? 0.5f * k : -0.5f * k;
  } else if (arm.x <= s + h.maxAttackAngle) {
    // Keeps the strike going: without it the arm would start winding up again as soon as it rose
    // above the lower limit.
    h.isBack = true;
    arm += Vec3(3.0f * rate, right ? 3.0f * rate : -3.0f * rate, 0.0f);
    // The two sides' strikes twist the spine by different amounts.
    spineRotate.y += right ? -1.5f * k : 0.5f * k;
  }
  Write(activeArm, arm);
  Write(middleSpine, spineRotate);
}

// Needed between strikes, to put the arm back and allow a new wind-up. Only the stored angle
// changes; the bone follows at the next AttackStep.
void RagdollMovement::ResetAttackHand() {
  handParts.attackHandRotate = handParts.attackHandStartRotation;
  handParts.isBack = false;
}

void RagdollMovement::SetTPose(float speed) {
  // Set before the tweens start, so the walking steps no longer overwrite the bones they turn. An
  // attack may still run: it writes the active arm and middle spine, which are not tweened here.
  isTPose = true;
  const TPoseSettings& t = TposeSettings;
  // The legs spread evenly, as the setting is negated on the left: 10 gives -10 left and +10
  // right. Their x and y come from the start angles, not the current ones.
  if (leftUpLeg) Tweens::RotateLocal(*leftUpLeg, Vec3(upLStart.x, upLStart.y, -t.legLocalEulerZ), speed);
  if (rightUpLeg) Tweens::RotateLocal(*rightUpLeg, Vec3(upRStart.x, upRStart.y, t.legLocalEulerZ), speed);
  if (head) {
    const Vec3 e = head->localEulerAngles();
    Tweens::RotateLocal(*head, Vec3(e.x, e.y, t.headLocalEulerZ), speed);
  }
  // The settings are by body side and the bones by role, so a left-handed character swaps the two.
  const bool right = activeHand == ActiveHand::Right;
  if (activeForeArm)
    Tweens::RotateLocal(*activeForeArm, right ? t.rightHandLocalEuler : t.leftHandLocalEuler, speed);
  if (secondForeArm)
    Tweens::RotateLocal(*secondForeArm, right ? t.leftHandLocalEuler : t.rightHandLocalEuler, speed);
}

void RagdollMovement::ShakeParts(float speed, float force) {
  // All five bones are required; if one is missing, none shakes.
  if (!leftUpLeg || !rightUpLeg || !activeArm || !secondArm || !head) return;
  auto shake = [speed](Transform& bone, float d) {
    const Vec3 e = bone.localEulerAngles();
    // With -1 loops the bone swings between its present angle and the offset one until TweensKill
    // is called.
    Tweens::RotateLocal(bone, e + Vec3(0.0f, 0.0f, d), speed).From(e).SetLoops(-1, LoopType::Yoyo);
  };
  shake(*leftUpLeg, force);
  shake(*rightUpLeg, -force);
  shake(*activeArm, -force);
  shake(*secondArm, -force);
  // The head swings three times as far: a force of 5 turns it -15° and the left upper leg +5°.
  shake(*head, -3.0f * force);
}

// The lower legs are not in the list, as neither SetTPose nor ShakeParts tweens them.
void RagdollMovement::TweensKill() {
  for (const Ref<Transform>* bone : {&head, &middleSpine, &hips, &secondForeArm, &activeForeArm, &leftUpLeg,
                                     &rightUpLeg, &activeArm, &secondArm})
    Kill(*bone);
}
