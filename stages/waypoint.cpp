/*
 * Links an enemy stop and its enemies in both directions: their colliders go into the waypoint's
 * list, the waypoint into each enemy's own.
 */
#include "stages/waypoint.h"

#include <algorithm>

#include "characters/enemy.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

void Waypoint::Reflect(FieldVisitor& v) {
  Field(v, "waypointType", type);
  Field(v, "isJump", isJump);
  Field(v, "jumpPower", jumpPower);
  Field(v, "delayJump", delayJump);
  Field(v, "raduis", raduis);
  Field(v, "drones", drones);
}

void Waypoint::AssignClosestEnemies() {
  if (type != Type::Enemy) return;
  // Emptied first, so a second run keeps no colliders of characters that were swapped out.
  enemiesList.clear();
  for (Collider* collider : Physics::OverlapSphere(transform().position(), raduis)) {
    if (collider->sceneObject().layer() != Enemy::kRootLayer) continue;
    Enemy* enemy = collider->GetComponentInParent<Enemy>();
    // An enemy being replaced is still in the world until the frame ends.
    if (!enemy || enemy->dead || enemy->IsBeingDestroyed()) continue;
    enemiesList.emplace_back(collider);
    Ref<SceneObject> self(sceneObject());
    // The enemy's list is not cleared here, so a repeated run must look before adding.
    if (std::find(enemy->waypoints.begin(), enemy->waypoints.end(), self) == enemy->waypoints.end())
      enemy->waypoints.push_back(self);
  }
}
