#include "stages/waypoint.h"

#include "platform/physics/collider.h"

using namespace platform;

void Waypoint::Reflect(FieldVisitor& v) {
  Field(v, "waypointType", type);
  Field(v, "isJump", isJump);
  Field(v, "jumpPower", jumpPower);
  Field(v, "delayJump", delayJump);
  Field(v, "raduis", raduis);
  Field(v, "drones", drones);
}
