#include "characters/enemy.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "stages/level.h"
#include "stages/waypoint.h"

using namespace platform;

void Enemy::Reflect(FieldVisitor& v) {
  Player::Reflect(v);
  Field(v, "enemyType", enemyType);
}

void Enemy::Dead() {
  if (dead) return;
  dead = true;
  // The collider on the enemy's own object is the one the waypoints hold.
  if (Collider* root = sceneObject().GetComponent<Collider>()) {
    for (const Ref<SceneObject>& point : waypoints) {
      Waypoint* waypoint = point ? point->GetComponent<Waypoint>() : nullptr;
      if (!waypoint) continue;
      std::erase_if(waypoint->enemiesList, [root](const Ref<Collider>& c) { return c == root; });
    }
  }
  if (Level* level = Level::instance) {
    level->CountEnemyKill();
    level->RemoveEnemyData(*this);
  }
  StopAllRoutines();
}
