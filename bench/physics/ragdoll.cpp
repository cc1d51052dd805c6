/*
 * Holds the tables and layouts that both scene builds read, so that they simulate the same thing.
 * Joints refer to parts by index, and parts refer to their parents the same way, so reordering the
 * part table means renumbering both.
 */
#include "bench/physics/ragdoll.h"

namespace bench {

// Parents stand before their children, which lets a build create the parts in one pass. The masses
// add up to 53 kg.
const std::vector<BodyPart>& RagdollParts() {
  static const std::vector<BodyPart> parts = {
      {"Pelvis", -1, {0, 1.00f, 0}, {0, 1.00f, 0}, 1, 0.15f, 0.50f, 10},
      {"Spine", 0, {0, 1.15f, 0}, {0, 1.34f, 0}, 1, 0.15f, 0.58f, 12},
      {"Head", 1, {0, 1.55f, 0}, {0, 1.65f, 0}, 1, 0.10f, 0.25f, 4},
      {"UpperLegL", 0, {-0.18f, 0.90f, 0}, {-0.18f, 0.65f, 0}, 1, 0.07f, 0.59f, 6},
      {"LowerLegL", 3, {-0.18f, 0.40f, 0}, {-0.18f, 0.20f, 0}, 1, 0.05f, 0.47f, 4},
      {"UpperLegR", 0, {0.18f, 0.90f, 0}, {0.18f, 0.65f, 0}, 1, 0.07f, 0.59f, 6},
      {"LowerLegR", 5, {0.18f, 0.40f, 0}, {0.18f, 0.20f, 0}, 1, 0.05f, 0.47f, 4},
      {"UpperArmL", 1, {-0.20f, 1.45f, 0}, {-0.36f, 1.45f, 0}, 0, 0.05f, 0.43f, 2},
      {"LowerArmL", 7, {-0.55f, 1.45f, 0}, {-0.70f, 1.45f, 0}, 0, 0.04f, 0.33f, 1.5f},
      {"UpperArmR", 1, {0.20f, 1.45f, 0}, {0.36f, 1.45f, 0}, 0, 0.05f, 0.43f, 2},
      {"LowerArmR", 9, {0.55f, 1.45f, 0}, {0.70f, 1.45f, 0}, 0, 0.04f, 0.33f, 1.5f},
  };
  return parts;
}

// The secondary axis must be a unit vector perpendicular to the main one, as a joint frame is
// built from their cross product. Hinges use neither it nor the third limit. The elbows share the
// +Y axis but the arms point opposite ways, so their ranges are mirrored: 0 to 150 left, -150 to 0
// right.
const std::vector<JointDesc>& RagdollJoints() {
  static const std::vector<JointDesc> joints = {
      {1, false, {0, 1, 0}, {1, 0, 0}, 30, 30, 20},    // spine
      {2, false, {0, 1, 0}, {1, 0, 0}, 45, 45, 30},    // neck
      {3, false, {0, -1, 0}, {1, 0, 0}, 45, 45, 10},   // hips
      {5, false, {0, -1, 0}, {1, 0, 0}, 45, 45, 10},
      {4, true, {1, 0, 0}, {0, 1, 0}, -150, 0, 0},     // knees
      {6, true, {1, 0, 0}, {0, 1, 0}, -150, 0, 0},
      {7, false, {-1, 0, 0}, {0, 1, 0}, 80, 80, 30},   // shoulders
      {9, false, {1, 0, 0}, {0, 1, 0}, 80, 80, 30},
      {8, true, {0, 1, 0}, {1, 0, 0}, 0, 150, 0},      // elbows
      {10, true, {0, 1, 0}, {1, 0, 0}, -150, 0, 0},
  };
  return joints;
}

// Centres the grid on the world origin: 6 columns 1.8 apart give x from -4.5 to 4.5. The row count
// is an integer division, so the grid is centred in z only when the last row is full. Heights
// repeat every five ragdolls: 0.3, 0.8, 1.3, 0.55, 1.05.
Vec3 SceneSetup::Origin(int i) const {
  const int col = i % columns;
  const int row = i / columns;
  // Staggered drop heights so they do not all land in the same step.
  return {(col - (columns - 1) * 0.5f) * spacingX, 0.3f + 0.25f * static_cast<float>((i * 7) % 5),
          (row - (ragdolls / columns - 1) * 0.5f) * spacingZ};
}

SceneSetup StandardScene() {
  SceneSetup s{136, 17, 2.0f, 1.2f, 1.0f / 60.0f, {}};
  // One metre thick and centred at -0.5, so its top is y = 0.
  s.walls.push_back({{0, -0.5f, 0}, {100, 1, 100}});
  return s;
}

SceneSetup GameScene() {
  SceneSetup s{30, 6, 1.8f, 1.2f, 0.02f, {}};
  s.walls.push_back({{0, -0.5f, 0}, {30, 1, 30}});
  s.walls.push_back({{0, 1.5f, -4.0f}, {13, 3, 0.3f}});
  s.walls.push_back({{0, 1.5f, 4.0f}, {13, 3, 0.3f}});
  s.walls.push_back({{-6.5f, 1.5f, 0}, {0.3f, 3, 8}});
  s.walls.push_back({{6.5f, 1.5f, 0}, {0.3f, 3, 8}});
  return s;
}

SceneSetup GameSceneApart() {
  SceneSetup s = GameScene();
  s.partsCollide = false;
  return s;
}

}  // namespace bench
