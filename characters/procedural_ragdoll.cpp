/*
 * Each physics step lifts the listed parts, then watches the hip's speed and runs the timer that
 * can switch the lift back on.
 */
#include "characters/procedural_ragdoll.h"

#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

using namespace platform;

void ProceduralRagdoll::BodyPart::Reflect(FieldVisitor& v) {
  Field(v, "rg", rg);
  Field(v, "force", force);
}

void ProceduralRagdoll::Reflect(FieldVisitor& v) {
  Field(v, "partsForBalance", partsForBalance);
  Field(v, "hip", hip);
  Field(v, "tryToStand", tryToStand);
  Field(v, "breakBalanceMagnitude", breakBalanceMagnitude);
  Field(v, "destoroyed", destoroyed);
  Field(v, "balance", balance);
}

void ProceduralRagdoll::OnPhysicsStep() {
  if (destoroyed) return;
  if (balance) {
    for (const BodyPart& part : partsForBalance)
      if (Rigidbody* body = part.rg.Get()) body->AddForce(kVec3Up * part.force, ForceMode::Force);
  }
  if (Rigidbody* body = hip.Get()) {
    const Vec3 v = body->velocity();
    // The squared length is compared, so the default threshold of 4 means 2 m/s. Each fast step
    // refills the timer.
    if (glm::dot(v, v) > breakBalanceMagnitude) resetBalanceTime = kQuietSeconds;
  }
  // Counting down is tied to tryToStand. Once the timer runs out, this block rests until the hip
  // is fast again.
  if (tryToStand && resetBalanceTime > 0.0f) {
    resetBalanceTime -= Time::fixedDeltaTime();
    if (resetBalanceTime <= 0.0f) balance = true;
  }
}
