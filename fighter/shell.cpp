#include "fighter/shell.h"

#include "characters/enemy.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

using namespace platform;

void Shell::Reflect(FieldVisitor& v) {
  Field(v, "trail", trail);
  Field(v, "model", model);
  Field(v, "rotateAxis", rotateAxis);
  Field(v, "rg", rg);
}

void Shell::LaunchShell(Vec3) {}
void Shell::CalculatedLaunch(Enemy&) {}
void Shell::EnableMagicFire() {}
void Shell::Hit(SceneObject&) {}
void Shell::Pierce(Transform&) {}
bool Shell::DetectedHitWall() const { return false; }
void Shell::CheckCollisionWall() {}
void Shell::RotateKnife() {}
void Shell::EnableAutoDestroy() {}
int Shell::InFlightCount() { return 0; }
