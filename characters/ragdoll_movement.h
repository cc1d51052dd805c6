// RagdollMovement: animates an enemy's ragdoll without clips, by writing local
// Euler angles (degrees) straight into its bone transforms each physics step.
//
// Walking (MovementState on, no T-pose) runs a two-phase gait: the thighs
// swing in alternation between start + minUpAngle and start + maxUpAngle, the
// phase flipping each time the forward thigh reaches its upper limit; the
// shins bend with them, the weapon forearm and the other arm counter-swing
// and the upper spine twists. An attack (isAttack) winds the weapon arm up
// (its x angle falls minAttackAngle below its start), strikes (rises three
// times as fast to maxAttackAngle above it) and holds until ResetAttackHand.
// Both may run in the same step; the spine is written last by the walk.
// Rates are degrees per step at the 0.02 s step and scale with the rate
// factor k = simulationSpeed × step length × 50, so slow motion (a shorter
// step) slows everything in proportion; a left-handed weapon forearm is the
// one exception, it moves speedHand per step whatever the step.
// Nothing moves while no stage runs (User::instance->gameIsRunning).
// The shocked condition snaps the body into a T-pose (SetTPose, tweened on
// the frame update), shakes it (ShakeParts: endless back-and-forth tweens)
// and lets go (ResetPose, TweensKill). TweensKill ends the tweens on every
// bone it animates, the upper arms included, and the component ends them
// too when it is destroyed, so no body keeps twitching.
// Angles read back from a bone are taken nearest to the angle it started at,
// so a bone at rest near 0° never reads as 360° and runs off its limits.
// Does not: balance the body or move it along the ground (ProceduralRagdoll
// and the enemy's driver do), or check the bones' joint limits.
#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class RagdollMovement : public platform::Component {
 public:
  /// The arm that holds the weapon.
  enum class ActiveHand { Right = 0, Left = 1 };

  /// Leg limits (degrees from the start angles) and current leg angles.
  struct LegParts {
    float minUpAngle = -35.0f;
    float maxUpAngle = 30.0f;
    float minLowerAngle = 0.0f;
    float maxLowerAngle = 15.0f;
    /// The forward shin bends towards larger x angles (false: smaller).
    bool isInvertAxis = true;
    platform::Vec3 upRightRotate{0.0f}, lowerRightRotate{0.0f}, upLeftRotate{0.0f}, lowerLeftRotate{0.0f};
    void Reflect(platform::FieldVisitor& v);
  };

  /// Attack limits (degrees from the weapon arm's start) and current arm angles.
  struct HandParts {
    float minAttackAngle = 55.0f;
    float maxAttackAngle = 25.0f;
    /// The strike has begun.
    bool isBack = false;
    platform::Vec3 batHandRotate{0.0f};     ///< weapon forearm
    platform::Vec3 emptyHandRotate{0.0f};   ///< other upper arm
    platform::Vec3 emptyHandRotate2{0.0f};  ///< other forearm
    platform::Vec3 attackHandRotate{0.0f};  ///< weapon upper arm
    platform::Vec3 attackHandStartRotation{0.0f};
    void Reflect(platform::FieldVisitor& v);
  };

  /// Local angles (degrees) of the T-pose.
  struct TPoseSettings {
    float legLocalEulerZ = 21.0f;
    float headLocalEulerZ = -22.0f;
    platform::Vec3 rightHandLocalEuler{10.0f, -67.0f, 16.0f};
    platform::Vec3 leftHandLocalEuler{19.0f, 6.7f, -16.0f};
    void Reflect(platform::FieldVisitor& v);
  };

  // Bones and tuning values, set in the body's template.
  ActiveHand activeHand = ActiveHand::Right;
  platform::Ref<platform::Transform> head, middleSpine, hips;
  platform::Ref<platform::Transform> activeArm, activeForeArm;
  platform::Ref<platform::Transform> secondArm, secondForeArm;
  platform::Ref<platform::Transform> leftUpLeg, leftLeg, rightUpLeg, rightLeg;
  LegParts legParts;
  HandParts handParts;
  TPoseSettings TposeSettings;
  float speedLeg = 1.6f;     ///< degrees per step (k = 1)
  float speedHand = 0.4f;    ///< degrees per step (k = 1)
  float speedAttack = 2.5f;  ///< degrees per step (k = 1)
  float speedSpine = 0.2f;   ///< degrees per step (k = 1)
  float simulationSpeed = 1.0f;

  // State.
  platform::Vec3 spineRotate{0.0f};  ///< current angles of middleSpine
  bool isMovement = false;
  bool isTPose = false;
  /// Gait phase: the right leg swings forward.
  bool rightStep = true;
  bool isAttack = false;
  /// Angles when created: thighs, shins, weapon upper arm.
  platform::Vec3 upRStart{0.0f}, upLStart{0.0f}, lowerRStart{0.0f}, lowerLStart{0.0f};
  platform::Vec3 hAttackStart{0.0f};

  std::string_view TypeName() const override { return "RagdollMovement"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Walking. Refused (with a log line) while the T-pose holds.
  bool MovementState() const { return isMovement; }
  void SetMovementState(bool value);

  /// Takes the bones' current angles as the gait's and the arms' own.
  void SaveCurrentRotation();
  /// The weapon arm back to its saved angles; the next attack starts afresh.
  void ResetAttackHand();
  /// Tweens the legs apart, the head aside and the forearms out over
  /// `speed` seconds; walking stops until ResetPose.
  void SetTPose(float speed);
  void ResetPose() { isTPose = false; }
  /// Endless back-and-forth roll (z) of thighs, upper arms and head by about
  /// `force` degrees, `speed` seconds each way. Nothing if a bone is missing.
  void ShakeParts(float speed, float force);
  /// Ends every tween on the bones this component animates.
  void TweensKill();

  /// The rate factor of the current physics step.
  float RateFactor() const;

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDestroy() override { TweensKill(); }

 private:
  void GetStartRotation();
  void LegStep(float k);
  void HandStep(float k);
  void SpineStep(float k);
  void AttackStep(float k);
};

KNIFELINE_ENUM_NAMES(RagdollMovement::ActiveHand, "Right", "Left")
