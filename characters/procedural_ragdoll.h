// ProceduralRagdoll: keeps a standing ragdoll upright by lifting chosen body
// parts every physics step.
//
// While `balance` is on, each entry of partsForBalance gets an upward force
// (newtons) on its body; the lifts are tuned so that together they carry
// most of the body's weight and pull the upper body above the hips, so a
// standing body rests lightly on its feet and a fallen one is raised like a
// puppet on strings. The enemy turns the lift off when it is knocked down and
// on again when it gets up. With tryToStand the body also regains its lift on
// its own 3 seconds after its hip last moved faster than the threshold
// (breakBalanceMagnitude is a squared speed, m²/s²); the check alone never
// turns the lift off.
// Does not: hold the parts' rotations (the enemy freezes them while it
// stands), or move the body along the ground.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

namespace platform {
class Rigidbody;
}

class ProceduralRagdoll : public platform::Component {
 public:
  /// A lifted body part.
  struct BodyPart {
    platform::Ref<platform::Rigidbody> rg;
    /// Upward force applied each step, newtons.
    float force = 0.0f;
    void Reflect(platform::FieldVisitor& v);
  };

  // Tuning values, set in the body's template.
  std::vector<BodyPart> partsForBalance;
  /// The part whose speed is watched.
  platform::Ref<platform::Rigidbody> hip;
  /// Regain the lift on its own after a quiet spell.
  bool tryToStand = false;
  /// Squared hip speed (m²/s²) above which the quiet spell starts again.
  float breakBalanceMagnitude = 4.0f;
  /// The whole component does nothing.
  bool destoroyed = false;

  // State.
  /// The lift is on.
  bool balance = true;
  /// Seconds of the quiet spell still to run.
  float resetBalanceTime = 0.0f;

  /// The length of the quiet spell, seconds.
  static constexpr float kQuietSeconds = 3.0f;

  std::string_view TypeName() const override { return "ProceduralRagdoll"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnPhysicsStep() override;
};
