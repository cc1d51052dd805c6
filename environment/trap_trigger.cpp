/*
 * Passes physics callbacks on to one trap: each handler filters the object that touched by layer
 * or tag, then gives it to Trap::TriggerEffect, and drops the report when `currentTrap` is empty.
 */
#include "environment/trap_trigger.h"

#include "environment/trap.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/layers.h"
#include "platform/scene/scene_object.h"

using namespace platform;

void TrapTrigger::Reflect(FieldVisitor& v) {
  Field(v, "currentTrap", currentTrap);
  Field(v, "layerTrigger", layerTrigger);
}

void TrapTrigger::OnTriggerEnter(Collider& other) {
  SceneObject& object = other.sceneObject();
  if (!layerTrigger.Contains(object.layer())) return;
  if (Trap* trap = currentTrap.Get()) trap->TriggerEffect(object);
}

void TrapTrigger::OnContactEnter(const Contact& contact) {
  SceneObject* object = contact.otherObject();
  if (!object) return;
  // The tag check does not look at `layerTrigger`, so glass is reported even where the mask leaves
  // its layer out.
  if (object->CompareTag("Glass") && object->layer() != layers::kInertGlass)
    if (Trap* trap = currentTrap.Get()) trap->TriggerEffect(*object);
  // The first report may have destroyed what was touched.
  object = contact.otherObject();
  if (object && layerTrigger.Contains(object->layer()))
    if (Trap* trap = currentTrap.Get()) trap->TriggerEffect(*object);
}
