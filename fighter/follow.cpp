/*
 * Each late update works out a position goal and an angle goal from the current modes and eases
 * the object towards them, while ForceUpdate jumps to the same goals. The goal functions know the
 * modes and targets, and the callers decide how to get there; a false return leaves that part of
 * the pose alone. The velocities in vel and refEulerX, refEulerY and refEulerZ carry the easing
 * from one frame to the next. A shake writes only shakeVector, which FollowPosition adds on top of
 * the eased position.
 */
#include "fighter/follow.h"

#include <cmath>

#include "core/user.h"
#include "platform/math/functions.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "ui/ui_manager.h"

using namespace platform;

void Follow::Reflect(FieldVisitor& v) {
  Field(v, "positionMode", positionMode);
  Field(v, "rotationMode", rotationMode);
  Field(v, "positionOffset", positionOffset);
  Field(v, "eulerOffset", eulerOffset);
  Field(v, "targetPosition", targetPosition);
  Field(v, "targetEulerRotation", targetEulerRotation);
  Field(v, "positionSmoothDamp", positionSmoothDamp);
  Field(v, "rotationSmoothDamp", rotationSmoothDamp);
  Field(v, "rotationSmoothDampMaxSpeed", rotationSmoothDampMaxSpeed);
  Field(v, "target", target);
}

// Position goes first because look-at angles are measured from where the object stands; swapped,
// the view would aim from the previous frame's place.
void Follow::OnLateUpdate() {
  FollowPosition();
  FollowRotation();
}

bool Follow::GoalPosition(Vec3& goal) const {
  switch (positionMode) {
    case PositionMode::worldMode:
      if (!target) return false;
      goal = target->position() + positionOffset;
      return true;
    case PositionMode::localMode:
      if (!target) return false;
      // Unlike in worldMode, the offset turns with the target, so an offset behind it stays behind
      // it as it turns.
      goal = target->TransformPoint(positionOffset);
      return true;
    case PositionMode::manualMode:
      goal = targetPosition + positionOffset;
      return true;
    case PositionMode::None:
      break;
  }
  return false;
}

bool Follow::GoalAngles(const Vec3& eye, Vec3& goal) const {
  switch (rotationMode) {
    case RotationMode::lookAtMode:
      if (!target) return false;
      goal = EulerFromQuat(LookRotation(target->position() - eye, kVec3Up));
      return true;
    case RotationMode::manualMode:
      goal = targetEulerRotation;
      return true;
    case RotationMode::inheritMode:
      if (!target) return false;
      goal = target->eulerAngles();
      return true;
    case RotationMode::None:
      break;
  }
  return false;
}

void Follow::FollowPosition() {
  Vec3 goal;
  if (!GoalPosition(goal)) return;
  Transform& self = transform();
  const Vec3 p = positionSmoothDamp != 0.0f
                     ? SmoothDamp(self.position(), goal, vel, positionSmoothDamp, Time::deltaTime())
                     : goal;
  self.SetPosition(p + shakeVector);
}

void Follow::FollowRotation() {
  Transform& self = transform();
  Vec3 goal;
  if (!GoalAngles(self.position(), goal)) return;
  // Only inheritMode has this direct copy; in the other modes a zero rotationSmoothDamp still goes
  // through SmoothDampAngle below.
  if (rotationMode == RotationMode::inheritMode && rotationSmoothDamp == 0.0f) {
    self.SetEulerAngles(goal + eulerOffset);
    return;
  }
  const Vec3 current = self.eulerAngles();
  const float dt = Time::deltaTime();
  const float maxSpeed = rotationSmoothDampMaxSpeed;
  // Each axis keeps its own velocity. The angle variant goes the short way round: from 350 to 10
  // degrees it turns 20 forward, not 340 back.
  const Vec3 turned(
      SmoothDampAngle(current.x, goal.x + eulerOffset.x, refEulerX, rotationSmoothDamp, maxSpeed, dt),
      SmoothDampAngle(current.y, goal.y + eulerOffset.y, refEulerY, rotationSmoothDamp, maxSpeed, dt),
      SmoothDampAngle(current.z, goal.z + eulerOffset.z, refEulerZ, rotationSmoothDamp, maxSpeed, dt));
  // A NaN written to the rotation would be read back as the current angle in the next frame, so
  // such a step is dropped.
  if (std::isnan(turned.x) || std::isnan(turned.y) || std::isnan(turned.z)) return;
  self.SetEulerAngles(turned);
}

void Follow::ForceUpdate() {
  Transform& self = transform();
  // A mode that needs the missing target leaves its part where it is, as the
  // per-frame steps do.
  Vec3 position = self.position();
  if (positionMode == PositionMode::None) position = kVec3Zero;
  else GoalPosition(position);

  // Look-at angles are taken from the new position, not from where the object stands now, so a
  // single call gives a matching pose.
  Quat rotation = self.rotation();
  Vec3 angles;
  if (rotationMode == RotationMode::None) rotation = QuatIdentity();
  else if (GoalAngles(position, angles)) rotation = QuatFromEuler(angles + eulerOffset);

  self.SetPositionAndRotation(position, rotation);
}

// The old displacement is cleared at once, even when `delay` holds the new shake back.
void Follow::Shake(float strength, float time, int vibro, float delay) {
  shakeVector = kVec3Zero;
  // About zero: a new shake starts from no displacement whatever an earlier
  // one (still running to its end) has written.
  Tweens::Shake([] { return kVec3Zero; }, [this](const Vec3& v) { shakeVector = v; }, time,
                Vec3(strength, strength, 0.0f), vibro, 90.0f, true)
      .SetDelay(delay)
      .SetTarget(*this);
}

// Returns nullptr while the user, its UI manager or the camera is unset, so callers must check.
Follow* Follow::UserCamera() {
  User* user = User::instance;
  return user && user->UIManager ? user->UIManager->userCamera.Get() : nullptr;
}
