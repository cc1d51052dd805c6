/*
 * Checks generated meshes by geometry and not by comparing stored vertices. Triangle winding is
 * tested against the direction away from the middle of the shape, and closed surfaces by the
 * volume their triangles enclose. Both read the index list three entries at a time, so the order
 * of the indices within a triangle decides the sign of the result. The remaining tests pin down
 * sizes, facing and the box around a transformed box.
 */
#include <gtest/gtest.h>

#include "platform/math/functions.h"
#include "platform/render/primitives.h"

namespace platform {
namespace {

// The shapes are convex, so a vector from the centre of the bounds to a triangle's centroid leaves
// through its outer side. A positive dot product with the winding normal then means the triangle
// faces outwards. The test would not suit a ring, whose inner side faces its centre.
TEST(Primitives, EveryTriangleFacesOutwards) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
  };
  const Case cases[] = {
      {"box", Primitives::Box({1, 2, 3})},
      {"sphere", Primitives::Sphere(0.5f, 12, 8)},
      {"capsule", Primitives::Capsule(0.5f, 2.0f, 12, 4)},
      {"cylinder", Primitives::Cylinder(0.5f, 2.0f, 12)},
      {"cone", Primitives::Cone(0.5f, 1.0f, 12)},
      {"rounded box", Primitives::RoundedBox({1, 1, 2}, 0.2f, 2)},
      {"flat sphere", Primitives::FlatShaded(*Primitives::Sphere(0.5f, 7, 5))},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << c.name;
    int inward = 0, triangles = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], d = m.vertices[m.indices[i + 2]];
      const Vec3 n = glm::cross(b - a, d - a);
      // The cross product of a triangle with no area has no usable direction, so its sign would
      // only be noise.
      if (glm::length(n) < 1e-9f) continue;  // pole and tip slivers
      ++triangles;
      const Vec3 centroid = (a + b + d) / 3.0f;
      if (glm::dot(n, centroid - m.bounds().center) <= 0.0f) ++inward;
      // Normals agree with the winding.
      const Vec3 vn = m.normals[m.indices[i]];
      if (glm::dot(vn, n) <= 0.0f) ++inward;
    }
    // Without this a mesh that is empty, or made of slivers only, would pass with zero inward
    // triangles.
    EXPECT_GT(triangles, 0) << c.name;
    EXPECT_EQ(inward, 0) << c.name;
  }
}

// Signed volume through a point: positive when the triangles face outwards,
// and the same through any point when the surface is closed.
float SignedVolume(const Mesh& m, const Vec3& origin) {
  double v = 0.0;
  const glm::dvec3 o(origin);
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::dvec3 a = glm::dvec3(m.vertices[m.indices[i]]) - o, b = glm::dvec3(m.vertices[m.indices[i + 1]]) - o,
                     c = glm::dvec3(m.vertices[m.indices[i + 2]]) - o;
    // Signed volume of the tetrahedron between the origin and one triangle. Unit vectors along x,
    // y and z give 1/6. Triangles turned towards the origin count negative and cancel what lies
    // outside the surface.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

TEST(Primitives, TorusArcsAreClosedOutwardFacingBends) {
  const float R = 0.5f, r = 0.1f;
  struct Case {
    const char* name;
    float arc, taper;
    float volume;  // Pappus: the tube's area swept along the ring
  };
  const float tube = kPi * r * r;
  // The tube's area goes with the square of its radius. A radius shrinking evenly from 1 to 1 - t
  // has a mean square of 1 - t + t * t / 3, which is 1/3 for a taper of 1 and about 0.583 for 0.5.
  const Case cases[] = {
      {"full ring", 360.0f, 0.0f, tube * 2.0f * kPi * R},
      {"half ring, capped", 180.0f, 0.0f, tube * kPi * R},
      {"quarter drawn to a point", 90.0f, 1.0f, tube * 0.5f * kPi * R / 3.0f},
      {"three quarters, half tapered", 270.0f, 0.5f, tube * 1.5f * kPi * R * (1.0f - 0.5f + 0.25f / 3.0f)},
  };
  for (const Case& c : cases) {
    const auto mesh = Primitives::Torus(R, r, 96, 24, c.arc, c.taper);
    const float v = SignedVolume(*mesh, Vec3(0.0f));
    // Flat facets enclose less than the round tube: a regular polygon of 24 sides covers about
    // 98.9% of its circle, so an exact match cannot be expected.
    EXPECT_NEAR(v, c.volume, c.volume * 0.03f) << c.name;
    EXPECT_NEAR(SignedVolume(*mesh, Vec3(3, -2, 5)), v, c.volume * 0.001f) << c.name << ": not closed";
  }
  // The arc starts at +Z and turns towards +X: a half ring lies on the +X side.
  const auto half = Primitives::Torus(R, r, 24, 8, 180.0f);
  // Centre minus extent is the smallest x. It is zero when the ring begins and ends on the Z axis
  // and bulges only towards +X.
  EXPECT_NEAR(half->bounds().center.x - half->bounds().extents.x, 0.0f, 1e-4f);
}

TEST(Primitives, BoundsAndPlaneFacing) {
  auto box = Primitives::Box({2, 4, 6});
  // Extents are half sizes, measured from the centre.
  EXPECT_EQ(box->bounds().extents, Vec3(1, 2, 3));
  EXPECT_EQ(box->triangleCount(), 12u);
  auto plane = Primitives::Plane({10, 4}, 2);
  EXPECT_EQ(plane->bounds().extents, Vec3(5, 0, 2));
  const Vec3 a = plane->vertices[plane->indices[0]], b = plane->vertices[plane->indices[1]],
             c = plane->vertices[plane->indices[2]];
  EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "the plane's front faces +Y";
}

TEST(Bounds, TransformedBoxContainsTheTurnedCorners) {
  const Bounds b{Vec3(0), Vec3(1, 1, 1)};
  const Mat4 m = glm::rotate(glm::translate(Mat4(1.0f), Vec3(5, 0, 0)), glm::radians(45.0f), Vec3(0, 1, 0));
  const Bounds t = b.Transformed(m);
  EXPECT_NEAR(t.center.x, 5.0f, 1e-5f);
  // A square with half side 1 turned by 45 degrees reaches cos 45 + sin 45, about 1.414, along x.
  // The turn is about y, so the height stays 1.
  EXPECT_NEAR(t.extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(t.extents.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace platform
