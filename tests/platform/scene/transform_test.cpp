/*
 * Checks the placement maths and the tree operations of transforms against values worked out by
 * hand, or against matrices multiplied in the test. Local position, rotation and scale go in at
 * each level, and world values are read back through the chain of parents. Since world placement
 * is cached, several tests move an ancestor after a read and check that descendants notice, by
 * value and by change stamp. Comparisons allow a small tolerance, except for the world matrix,
 * which must match exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene.h"
#include "tests/support/world.h"

namespace platform {
namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  // Each component is compared by itself, so one that is off by eps or more fails the whole. The
  // failure text shows both vectors.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

TEST(Transform, WorldPlacementComposesThroughParents) {
  testing::World world;
  auto& parent = world.Create("Parent");
  auto& child = world.Create("Child", &parent.transform());
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});  // +Z turns to +X
  parent.transform().SetLocalScale({2, 2, 2});
  // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), the yaw turns it to
  // (2,0,0), and the parent's position makes it (3,0,0).
  child.transform().SetLocalPosition({0, 0, 1});

  EXPECT_TRUE(Near(child.transform().position(), {3, 0, 0}));
  EXPECT_TRUE(Near(child.transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.transform().lossyScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(parent.transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1}));

  // Moving the parent moves the cached world placement of the child.
  const auto stamp = child.transform().ChangeStamp();
  // The child's offset of (2,0,0) from its parent is unchanged, so it lands at (2,5,0).
  parent.transform().SetPosition({0, 5, 0});
  EXPECT_NE(child.transform().ChangeStamp(), stamp);
  EXPECT_TRUE(Near(child.transform().position(), {2, 5, 0}));

  // World setters on the child respect the parent.
  child.transform().SetPosition({0, 5, 4});
  EXPECT_TRUE(Near(child.transform().localPosition(), {-2, 0, 0}));
}

// The world matrix is the product of every level's translate, rotate and
// scale matrices, to the bit: physics and culling read it, and a fight
// replays the same only while it does not drift by a rounding.
TEST(Transform, WorldMatrixIsTheProductOfTheLevelsExactly) {
  struct Level {
    Vec3 position, degrees, scale;
  };
  // From one unrotated level up to three levels with mixed rotations and uneven scales, where the
  // order of the products shows.
  const std::vector<std::vector<Level>> chains = {
      {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}},
      {{{0.3f, -7, 2}, {10, 37, -80}, {0.5f, 2, 3}}},
      {{{1, 0, 0}, {0, 90, 0}, {2, 2, 2}}, {{0, 0.25f, 1}, {33, 0, 12}, {1, 0.7f, 1.3f}}},
      {{{-4, 1, 9}, {-15, 200, 5}, {1, 1, 1}},
       {{0.1f, 0.2f, 0.3f}, {91, -3, 44}, {3, 0.1f, 1}},
       {{5, -5, 0.5f}, {7, 7, 7}, {0.9f, 0.9f, 2.5f}}},
  };
  for (std::size_t i = 0; i < chains.size(); ++i) {
    testing::World world;
    Transform* parent = nullptr;
    Mat4 expected(1.0f);
    for (const Level& level : chains[i]) {
      Transform& t = world.Create("Level", parent).transform();
      t.SetLocalPosition(level.position);
      t.SetLocalEulerAngles(level.degrees);
      t.SetLocalScale(level.scale);
      // Float products depend on their grouping, so the brackets matter: each level's matrix is
      // formed first and then multiplied onto the chain so far. The local values are read back
      // from the transform, which keeps the conversion from degrees out of the comparison.
      expected = expected * (glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                             glm::scale(Mat4(1.0f), t.localScale()));
      // Becomes the parent of the next level; after the loop it points at the deepest one, whose
      // matrix holds the whole chain.
      parent = &t;
    }
    const Mat4& matrix = parent->localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(matrix[c][r], expected[c][r]) << "chain " << i << " [" << c << "][" << r << "]";
  }
}

TEST(Transform, EveryMoveOfAnAncestorIsSeenWhateverWasReadBetween) {
  testing::World world;
  auto& root = world.Create("Root");
  auto& child = world.Create("Child", &root.transform());
  auto& grandchild = world.Create("Grandchild", &child.transform());
  child.transform().SetLocalPosition({0, 1, 0});
  grandchild.transform().SetLocalPosition({0, 0, 1});
  // What is read between two moves of the root: nothing, a stamp or a
  // position somewhere down the chain.
  enum class Read { Nothing, ChildStamp, GrandchildStamp, ChildPosition, RootPosition };
  // A read may refresh part of the cached chain and leave the rest stale. The second move must
  // reach the descendants in each of these states, including the one where nothing was read after
  // the first move.
  for (Read read : {Read::Nothing, Read::ChildStamp, Read::GrandchildStamp, Read::ChildPosition, Read::RootPosition}) {
    const auto childBefore = child.transform().ChangeStamp();
    const auto grandchildBefore = grandchild.transform().ChangeStamp();
    root.transform().SetPosition({1, 0, 0});
    // Start as the stamps from before the move, so in a case that reads no stamp the "seen" checks
    // just repeat the "before" checks.
    std::uint64_t childSeen = childBefore, grandchildSeen = grandchildBefore;
    switch (read) {
      case Read::Nothing: break;
      case Read::ChildStamp: childSeen = child.transform().ChangeStamp(); break;
      case Read::GrandchildStamp: grandchildSeen = grandchild.transform().ChangeStamp(); break;
      case Read::ChildPosition: EXPECT_TRUE(Near(child.transform().position(), {1, 1, 0})); break;
      case Read::RootPosition: EXPECT_TRUE(Near(root.transform().position(), {1, 0, 0})); break;
    }
    root.transform().SetPosition({0, 0, 2});
    const int which = static_cast<int>(read);
    EXPECT_NE(child.transform().ChangeStamp(), childBefore) << which;
    EXPECT_NE(child.transform().ChangeStamp(), childSeen) << which;
    EXPECT_NE(grandchild.transform().ChangeStamp(), grandchildBefore) << which;
    EXPECT_NE(grandchild.transform().ChangeStamp(), grandchildSeen) << which;
    // Root (0,0,2), child (0,1,0) and grandchild (0,0,1) add up to (0,1,3).
    EXPECT_TRUE(Near(grandchild.transform().position(), {0, 1, 3})) << which;
    // Puts the root back at the origin so that each pass starts from the same placement.
    root.transform().SetPosition({0, 0, 0});
  }
}

TEST(Transform, EulerAnglesAreYawPitchRollInDegrees) {
  testing::World world;
  auto& o = world.Create();
  struct Case {
    Vec3 euler;
    Vec3 forward;
    Vec3 up;
  };
  // In the last case pitch 30 gives forward y = -sin 30 = -0.5, and yaw 45 splits the remaining
  // cos 30 = 0.866 into x and z of 0.612 each.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // positive pitch looks down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      {{30, 45, 0}, {0.612372f, -0.5f, 0.612372f}, {0.353553f, 0.866025f, 0.353553f}},
  };
  for (const Case& c : cases) {
    o.transform().SetEulerAngles(c.euler);
    EXPECT_TRUE(Near(o.transform().forward(), c.forward)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    EXPECT_TRUE(Near(o.transform().up(), c.up));
    // Reading the angles back must give the triple that was set. At pitch 90 yaw and roll turn
    // about the same line, so many triples fit and the one with both at 0 is expected. The
    // tolerance is wider here.
    EXPECT_TRUE(Near(o.transform().eulerAngles(), c.euler, 1e-3f));
  }
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
  testing::World world;
  auto& a = world.Create("A");
  auto& b = world.Create("B");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetEulerAngles({0, 90, 0});
  b.transform().SetPosition({0, 0, 5});

  // With true the world position stays and the local one is worked out anew, both when attaching
  // and when detaching.
  b.transform().SetParent(&a.transform(), true);
  EXPECT_TRUE(Near(b.transform().position(), {0, 0, 5}));
  EXPECT_EQ(b.transform().parent(), &a.transform());

  b.transform().SetParent(nullptr, true);
  EXPECT_TRUE(Near(b.transform().position(), {0, 0, 5}));

  b.transform().SetLocalPosition({0, 0, 1});
  // With false the local (0,0,1) stays: A's yaw turns it to (1,0,0), and A's position brings it to
  // (11,0,0).
  b.transform().SetParent(&a.transform(), false);
  EXPECT_TRUE(Near(b.transform().localPosition(), {0, 0, 1}));
  EXPECT_TRUE(Near(b.transform().position(), {11, 0, 0}));
}

TEST(Transform, ChildOrderFindAndSiblings) {
  testing::World world;
  auto& root = world.Create("Root");
  auto& x = world.Create("X", &root.transform());
  auto& y = world.Create("Y", &root.transform());
  auto& z = world.Create("Z", &y.transform());
  // Counts direct children, so Z below Y is left out.
  EXPECT_EQ(root.transform().childCount(), 2);
  EXPECT_EQ(&root.transform().GetChild(0), &x.transform());
  EXPECT_EQ(root.transform().Find("Y/Z"), &z.transform());
  EXPECT_EQ(root.transform().Find("Y/Q"), nullptr);
  // A scene path begins with the root object's name, while a transform's path begins below that
  // transform.
  EXPECT_EQ(world.scene().Find("Root/Y/Z"), &z);

  // Y moves to index 0 and pushes X from 0 to 1.
  y.transform().SetAsFirstSibling();
  EXPECT_EQ(&root.transform().GetChild(0), &y.transform());
  EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
  EXPECT_TRUE(z.transform().IsChildOf(root.transform()));
  EXPECT_FALSE(root.transform().IsChildOf(z.transform()));
}

TEST(Transform, LookAtTurnsForwardTowardsThePoint) {
  testing::World world;
  auto& o = world.Create();
  o.transform().SetPosition({1, 1, 1});
  // The point lies 10 units away along -Z, a half turn from the default forward, and up must not
  // flip with it.
  o.transform().LookAt({1, 1, -9});
  EXPECT_TRUE(Near(o.transform().forward(), {0, 0, -1}));
  EXPECT_TRUE(Near(o.transform().up(), {0, 1, 0}));
}

}  // namespace
}  // namespace platform
