#include "fighter/fighter.h"

#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "stages/waypoint.h"

using namespace platform;

void Fighter::Reflect(FieldVisitor& v) {
  Player::Reflect(v);
  Field(v, "handAnim", handAnim);
  Field(v, "shellSpawnPoint", shellSpawnPoint);
  Field(v, "shellPrefab", shellPrefab);
  Field(v, "defaultHands", defaultHands);
  Field(v, "weaponsHolder", weaponsHolder);
  Field(v, "weaponBulletStart", weaponBulletStart);
  Field(v, "shellHolder", shellHolder);
}

void Fighter::InitializeFighter() {}
void Fighter::RunIdle() {}
void Fighter::SetCameraSettings() {}
void Fighter::SetCameraLookAt(Vec3) {}
void Fighter::SetShellSettings() {}
void Fighter::SearchTarget() {}
void Fighter::Throw(Vec3, bool, Collider*) {}
void Fighter::SpawnKnife() {}
void Fighter::GetKilled() {}
void Fighter::OnFail() {}
void Fighter::SetPause(bool state) { Player::SetPause(state); }
Routine Fighter::Move(Waypoint&) { co_return; }
Routine Fighter::FinishCoroutine(Waypoint&) { co_return; }
