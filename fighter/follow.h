// Follow: makes its object (the player's camera rig) follow a position and a
// rotation with critically damped smoothing, plus a shake offset for impacts.
//
// After every frame's updates it moves the object towards its goal position
// (a target transform, a point in the target's frame, or a manual point, each
// with positionOffset) and turns it towards its goal angles (the target's,
// manual ones, or looking at the target, each with eulerOffset). The game
// steers it by writing the fields; Shake adds a fading random displacement in
// the x-y plane. Smoothing counts scaled frame time. Modes that need a target
// do nothing while it is missing.
// Does not: own its target, or follow anything in position or rotation mode
// None (ForceUpdate then puts the object at the origin, unrotated).
#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

class Follow : public platform::Component {
 public:
  enum class PositionMode { worldMode = 0, localMode = 1, manualMode = 2, None = 3 };
  enum class RotationMode { inheritMode = 0, manualMode = 1, lookAtMode = 2, None = 3 };

  PositionMode positionMode = PositionMode::worldMode;
  RotationMode rotationMode = RotationMode::inheritMode;
  /// Added to the followed position; in localMode, a point in the target's frame.
  platform::Vec3 positionOffset{0.0f};
  /// Degrees added to the followed angles, per axis.
  platform::Vec3 eulerOffset{0.0f};
  /// The followed point in position manualMode.
  platform::Vec3 targetPosition{0.0f};
  /// The followed angles (degrees) in rotation manualMode.
  platform::Vec3 targetEulerRotation{0.0f};
  /// Seconds; 0 places the object on its goal every frame.
  float positionSmoothDamp = 0.1f;
  /// Seconds; 0 in inheritMode copies the target's angles at once.
  float rotationSmoothDamp = 0.1f;
  /// Degrees per second the angle smoothing may turn (a change per frame of
  /// at most this × rotationSmoothDamp), so give it a positive value.
  float rotationSmoothDampMaxSpeed = 0.0f;
  platform::Ref<platform::Transform> target;

  // Smoothing state.
  platform::Vec3 vel{0.0f};  ///< units per second
  /// Current shake displacement, added to the position (units).
  platform::Vec3 shakeVector{0.0f};
  float refEulerX = 0.0f, refEulerY = 0.0f, refEulerZ = 0.0f;  ///< degrees per second

  std::string_view TypeName() const override { return "Follow"; }
  void Reflect(platform::FieldVisitor& v) override;

  void FollowPosition();
  void FollowRotation();
  /// Places the object on its goal at once, without smoothing.
  void ForceUpdate();
  /// Starts a shake after `delay` seconds: `strength` units at most, fading
  /// to nothing over `time` seconds, `vibro` swings per second.
  void Shake(float strength, float time, int vibro, float delay);
  /// The camera the player sees the stage through (the interface root's), or nullptr.
  static Follow* UserCamera();
  void ChangeOffset(float offsetZ) { positionOffset.z = offsetZ; }

 protected:
  void OnLateUpdate() override;

 private:
  /// The followed point and whether there is one (no target where one is needed).
  bool GoalPosition(platform::Vec3& goal) const;
  /// The followed angles seen from `eye`, without the offset.
  bool GoalAngles(const platform::Vec3& eye, platform::Vec3& goal) const;
};

KNIFELINE_ENUM_NAMES(Follow::PositionMode, "worldMode", "localMode", "manualMode", "None")
KNIFELINE_ENUM_NAMES(Follow::RotationMode, "inheritMode", "manualMode", "lookAtMode", "None")
