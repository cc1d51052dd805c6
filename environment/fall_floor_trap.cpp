/*
 * Drops a floor by running the base activation and then making each linked platform body
 * non-kinematic, skipping empty links.
 */
#include "environment/fall_floor_trap.h"

#include "platform/physics/rigidbody.h"

using namespace platform;

void FallFloorTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "platforms", platforms);
}

void FallFloorTrap::ActivateTrap() {
  Trap::ActivateTrap();
  for (const Ref<Rigidbody>& platform : platforms)
    if (platform) platform->SetKinematic(false);
}
