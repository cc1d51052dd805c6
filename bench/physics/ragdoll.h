// The benchmark ragdoll and scenes, as plain data both builds read.
//
// A ragdoll has 11 capsules (pelvis, spine, head, two upper and two lower
// legs, two upper and two lower arms) and 10 joints: hinges at the knees and
// elbows, cone-twists at the hips, shoulders, neck and spine. Positions are
// metres in the ragdoll's frame, standing on y = 0, facing +Z.
#pragma once

#include <vector>

#include "platform/math/types.h"

namespace bench {

using platform::Vec3;

struct BodyPart {
  const char* name;
  int parent;    ///< index of the part it hangs from in the tree, -1 for the root
  Vec3 pivot;    ///< joint position (the part object's origin)
  Vec3 center;   ///< capsule centre
  int axis;      ///< capsule axis: 0 = X, 1 = Y
  float radius;  ///< metres
  float height;  ///< metres, caps included
  float mass;    ///< kg
};

struct JointDesc {
  int part;       ///< the part the joint sits on (body A); its parent is body B
  bool hinge;     ///< hinge (else cone-twist)
  Vec3 axis;      ///< hinge axis or twist axis (world = ragdoll frame)
  Vec3 secondary; ///< swing axis
  float a, b, c;  ///< hinge: min, max degrees; cone: swing1, swing2, twist degrees
};

const std::vector<BodyPart>& RagdollParts();
const std::vector<JointDesc>& RagdollJoints();

struct Wall {
  Vec3 center, size;  ///< metres (full edge lengths)
};

struct SceneSetup {
  int ragdolls;
  int columns;
  float spacingX, spacingZ;
  float step;  ///< seconds
  std::vector<Wall> walls;  ///< the ground first
  bool partsCollide = true; ///< false: the parts of one ragdoll pass through each other
  /// Where ragdoll i stands (its frame's origin).
  Vec3 Origin(int i) const;
};

SceneSetup StandardScene();   ///< 136 ragdolls, ground plane, 1/60 s
SceneSetup GameScene();       ///< 30 ragdolls, ground and walls, 0.02 s
SceneSetup GameSceneApart();  ///< GameScene, the parts of one ragdoll not colliding
constexpr int kSolverIterations = 5;
constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

}  // namespace bench
