/*
 * Builds triangle meshes from a few size numbers, with positions, normals and texture coordinates
 * computed in code. Round shapes describe an outline as rows of profile points and have Lathe turn
 * it about the Y axis, with Disc closing flat ends; boxes, planes and rings lay out their own
 * grids and join them with Quad. Builders append through Vertex, which keeps the arrays in step,
 * and hand the filled mesh to Finish for its name and bounds. FlatShaded takes another route: it
 * reads an existing mesh and writes an unshared copy. Counts that are too small are raised to the
 * least that still makes a solid, not rejected.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/math/functions.h"

namespace platform {
namespace {

constexpr float kTau = 2.0f * kPi;

// Must come after the last vertex, since the bounds are computed from the vertices present at the
// call. The name is only a default: mesh files and built-in meshes replace it with their resource
// path.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
  mesh->name = name;
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

// Adds a quad a-b-c-d (front face: cross(b - a, c - a)) as two triangles.
// The six sides of a box: normal n and in-plane axes u, v with cross(u, v) = n.
constexpr float kFaces[6][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};
// Axis 0 is the face normal, 1 is u and 2 is v. Walking the corners -u-v, +u-v, +u+v, -u+v
// therefore gives a front face along the normal, which both box builders rely on.
Vec3 FaceAxis(int face, int axis) {
  const float* v = kFaces[face][axis];
  return {v[0], v[1], v[2]};
}

// Both triangles share the diagonal a-c and keep the winding of the corner order: corners 0, 1, 2,
// 3 become 0, 1, 2 and 0, 2, 3. Passing the corners in the opposite order turns the quad to face
// the other way.
void Quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Pushes one entry to each of the three arrays, so a single index addresses position, normal and
// texture coordinate alike. FlatShaded accepts texture coordinates only when their count equals
// the vertex count, which this keeps true.
std::uint32_t Vertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& t) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(t);
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A grid wrapped round the Y axis: rows of (radius, y, normal) profile points
// turned through a full circle. Profile runs bottom to top.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal;  // (outward, up)
  float v;
};

// Every profile point becomes a row of segments + 1 vertices, and neighbouring rows are stitched
// together. Profile order matters: listing the points from top to bottom would turn the faces
// inwards. Ends with a radius above zero stay open, so the caller adds a Disc where the shape
// needs a lid.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  // Rows are numbered from here, so the surface can be appended to a mesh that already holds
  // vertices.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  // The last column repeats the first one's position but has u = 1 instead of 0. Without it the
  // final strip would run the texture backwards from nearly 1 to 0.
  const int cols = segments + 1;
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float a = kTau * static_cast<float>(s) / segments;
      const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
      const Vec3 n = glm::normalize(dir * p.normal.x + kVec3Up * p.normal.y);
      Vertex(m, dir * p.radius + Vec3(0.0f, p.y, 0.0f), n, Vec2(static_cast<float>(s) / segments, p.v));
    }
  }
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row has 25 vertices, so r = 1, s = 2 gives i0 = base + 27, and j0 =
      // base + 52 lies directly above it.
      const std::uint32_t i0 = base + static_cast<std::uint32_t>(r * cols + s);
      const std::uint32_t i1 = i0 + 1;
      const std::uint32_t j0 = i0 + cols;
      const std::uint32_t j1 = j0 + 1;
      // The angle grows from +Z towards +X: cross(around, up) points out.
      // A row of radius 0 (a pole or tip) leaves one triangle of the quad.
      if (profile[r].radius > 0.0f) m.indices.insert(m.indices.end(), {i0, i1, j1});
      // The upper edge j0-j1 shrinks to a point when the next row has radius 0, so this triangle
      // is dropped there. A sphere of 24 segments and 16 rings thus has 2 * 24 * 16 - 48 = 720
      // triangles.
      if (profile[r + 1].radius > 0.0f) m.indices.insert(m.indices.end(), {i0, j1, j0});
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(Mesh& m, float radius, float y, float facing, int segments) {
  // The disc has its own centre and rim vertices instead of sharing the side's. The rim needs a
  // vertical normal here and an outward one on the side, and sharing would smooth the sharp edge
  // away.
  const std::uint32_t centre = Vertex(m, Vec3(0.0f, y, 0.0f), kVec3Up * facing, Vec2(0.5f));
  const auto first = static_cast<std::uint32_t>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = kTau * static_cast<float>(s) / segments;
    const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
    Vertex(m, dir * radius + Vec3(0.0f, y, 0.0f), kVec3Up * facing, Vec2(0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f));
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = first + s, b = first + s + 1;
    // Going from a to b turns from +Z towards +X, and cross(+Z, +X) = +Y, so centre-a-b faces up.
    // The downward disc swaps the two rim points.
    if (facing > 0.0f)
      m.indices.insert(m.indices.end(), {centre, a, b});
    else
      m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  // Each side gets four corners of its own, 24 in all, because the three sides that meet at a
  // corner need different normals.
  for (int f = 0; f < 6; ++f) {
    const Vec3 n = FaceAxis(f, 0), u = FaceAxis(f, 1), v = FaceAxis(f, 2);
    const std::uint32_t a = Vertex(*m, (n - u - v) * h, n, {0, 0});
    const std::uint32_t b = Vertex(*m, (n + u - v) * h, n, {1, 0});
    const std::uint32_t c = Vertex(*m, (n + u + v) * h, n, {1, 1});
    const std::uint32_t d = Vertex(*m, (n - u + v) * h, n, {0, 1});
    Quad(*m, a, b, c, d);
  }
  return Finish(m, "Box");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  // Three segments and two rings are the least that enclose a volume: two poles joined by a
  // triangular belt.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto m = std::make_shared<Mesh>();
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / rings;   // 0 bottom .. 1 top
    const float phi = kPi * (t - 0.5f);              // -90° .. 90°
    // A rounded cosine of 90° need not be exactly zero. The forced 0 puts the whole row on one
    // point and lets Lathe's radius test skip the empty triangles.
    const float ring = r == 0 || r == rings ? 0.0f : radius * std::cos(phi);  // exact poles
    profile.push_back({ring, radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
  }
  Lathe(*m, profile, segments);
  return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(1, rings);
  auto m = std::make_shared<Mesh>();
  // Half the length of the straight part. Radius 0.5 and height 2 give 0.5, so y runs from -1 to
  // 1. A height below twice the radius gives 0, and the result is a sphere of that radius, taller
  // than asked.
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> profile;
  const float total = 2.0f * half + kPi * radius;
  // Texture v follows height, not distance along the outline. With the default sizes y = 0.5,
  // where the upper cap starts, gives (0.5 + 0.5 + 0.5) / 2 = 0.75. The test on total avoids
  // dividing by zero when radius and height are both 0.
  auto v = [&](float y) { return total > 0.0f ? (y + half + radius) / (2.0f * (half + radius)) : 0.0f; };
  for (int r = 0; r <= rings; ++r) {  // lower cap
    const float phi = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(r) / rings;
    const float y = -half + radius * std::sin(phi);
    profile.push_back({r == 0 ? 0.0f : radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, v(y)});
  }
  // This cap starts with a second equator row, at y = half, while the lower cap ended at y =
  // -half. Lathe joins these two rows like any others, and that strip is the straight wall.
  for (int r = 0; r <= rings; ++r) {  // upper cap
    const float phi = kPi * 0.5f * static_cast<float>(r) / rings;
    const float y = half + radius * std::sin(phi);
    profile.push_back({r == rings ? 0.0f : radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, v(y)});
  }
  Lathe(*m, profile, segments);
  return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  Lathe(*m, {{radius, -h, {1, 0}, 0.0f}, {radius, h, {1, 0}, 1.0f}}, segments);
  Disc(*m, radius, h, 1.0f, segments);
  Disc(*m, radius, -h, -1.0f, segments);
  return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  // The side runs from (radius, -h) to (0, h), so its direction is (-radius, height) and (height,
  // radius) is perpendicular to it. Radius 0.5 and height 1 give about (0.89, 0.45): mostly
  // outward, slightly up.
  const Vec2 n = glm::normalize(Vec2(height, radius));
  // The tip row repeats the point once per column, each with its side's normal.
  Lathe(*m, {{radius, -h, n, 0.0f}, {0.0f, h, n, 1.0f}}, segments);
  Disc(*m, radius, -h, -1.0f, segments);
  return Finish(m, "Cone");
}

std::shared_ptr<Mesh> Primitives::Plane(const Vec2& size, int divisions) {
  divisions = std::max(1, divisions);
  auto m = std::make_shared<Mesh>();
  const int n = divisions + 1;
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / divisions, v = static_cast<float>(z) / divisions;
      // The second component of size is the extent along Z. Subtracting 0.5 centres the grid: with
      // size 10 and one division, x is -5 or 5.
      Vertex(*m, Vec3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y), kVec3Up, {u, v});
    }
  }
  for (int z = 0; z < divisions; ++z) {
    for (int x = 0; x < divisions; ++x) {
      const auto i = static_cast<std::uint32_t>(z * n + x);
      // cross(+Z, +X) = +Y: go up the Z row first.
      Quad(*m, i, i + n, i + n + 1, i + 1);
    }
  }
  return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float tubeRadius, int segments, int tubeSegments, float arc,
                                       float taper) {
  segments = std::max(3, segments);
  tubeSegments = std::max(3, tubeSegments);
  arc = std::clamp(arc, 1.0f, 360.0f);
  taper = std::clamp(taper, 0.0f, 1.0f);
  // Vertices form one ring of tubeSegments + 1 points for each step s along the sweep. The
  // repeated last point in each ring, and the last ring of a full circle, carry texture coordinate
  // 1 at the seam.
  const float sweep = arc * kDeg2Rad;
  auto m = std::make_shared<Mesh>();
  auto ringDir = [&](int s) {
    const float a = sweep * static_cast<float>(s) / segments;
    return Vec3(std::sin(a), 0.0f, std::cos(a));
  };
  // The tube radius falls in a straight line along the arc: taper 0.5 leaves three quarters of
  // tubeRadius halfway and half of it at the end.
  auto tube = [&](int s) { return tubeRadius * (1.0f - taper * static_cast<float>(s) / segments); };
  auto tubePoint = [&](int s, int t, Vec3* normal) {
    const float b = kTau * static_cast<float>(t) / tubeSegments;
    const Vec3 dir = ringDir(s);
    const Vec3 n = dir * std::cos(b) + kVec3Up * std::sin(b);
    if (normal) *normal = n;
    return dir * radius + n * tube(s);
  };
  for (int s = 0; s <= segments; ++s) {
    for (int t = 0; t <= tubeSegments; ++t) {
      Vec3 n;
      const Vec3 p = tubePoint(s, t, &n);
      Vertex(*m, p, n, {static_cast<float>(s) / segments, static_cast<float>(t) / tubeSegments});
    }
  }
  const int cols = tubeSegments + 1;
  for (int s = 0; s < segments; ++s) {
    for (int t = 0; t < tubeSegments; ++t) {
      const auto i0 = static_cast<std::uint32_t>(s * cols + t);
      const std::uint32_t i1 = i0 + 1, j0 = i0 + cols, j1 = j0 + 1;
      // The corners go along the ring first and then round the tube. At s = 0, t = 0 that is +X,
      // then +Y, whose cross product +Z points out of the tube.
      Quad(*m, i0, j0, j1, i1);
    }
  }
  // An open arc is closed by a flat cap at each end (none where the taper
  // has drawn the tube to a point), facing along the ring.
  auto cap = [&](int s, const Vec3& outward) {
    // Cap vertices are separate from the tube's, so the flat end gets the one normal outward and a
    // hard edge.
    const std::uint32_t centre = Vertex(*m, ringDir(s) * radius, outward, {0.5f, 0.5f});
    for (int t = 0; t < tubeSegments; ++t) {
      const std::uint32_t a = Vertex(*m, tubePoint(s, t, nullptr), outward, {0.0f, 0.0f});
      const std::uint32_t b = Vertex(*m, tubePoint(s, t + 1, nullptr), outward, {1.0f, 0.0f});
      const Vec3 pc = m->vertices[centre], pa = m->vertices[a], pb = m->vertices[b];
      // The same walk round the tube appears clockwise from one end and anticlockwise from the
      // other. Testing the triangle's normal against outward picks the right order for both ends.
      if (glm::dot(glm::cross(pa - pc, pb - pc), outward) >= 0.0f) m->indices.insert(m->indices.end(), {centre, a, b});
      else m->indices.insert(m->indices.end(), {centre, b, a});
    }
  };
  if (arc < 360.0f) {
    cap(0, Vec3(-1.0f, 0.0f, 0.0f));  // the ring runs from +Z towards +X
    // This is the direction of travel at the end of the arc. For 90° the ring ends on +X and the
    // cap faces (0, 0, -1).
    if (taper < 1.0f) cap(segments, Vec3(std::cos(sweep), 0.0f, -std::sin(sweep)));
  }
  return Finish(m, "Torus");
}

std::shared_ptr<Mesh> Primitives::RoundedBox(const Vec3& size, float radius, int cornerSegments) {
  // A sphere grid whose points are pushed out to the box: each vertex is the
  // inner box corner nearest to it plus the sphere normal times the radius.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
  cornerSegments = std::max(1, cornerSegments);
  auto m = std::make_shared<Mesh>();
  // Half extents of the box left after taking the radius off every side. At the largest radius
  // allowed it is 0 along the smallest side, so a cube becomes a sphere.
  const Vec3 inner = size * 0.5f - Vec3(radius);
  // Each face is a cube-sphere patch split down the middle: the two halves
  // sit on opposite corners of the inner box, so the doubled middle row and
  // column stretch into the flat part of the side.
  const int n = 2 * cornerSegments + 1;  // quads along an edge
  // Gives the sphere parameter a (-1..1) and the inner corner's side for one grid step. With 3
  // corner segments, steps 0 to 3 give -1, -2/3, -1/3, 0 on side -1, and steps 4 to 7 give 0, 1/3,
  // 2/3, 1 on side +1.
  auto param = [&](int i, float& a, float& side) {
    if (i <= cornerSegments) {
      a = -1.0f + static_cast<float>(i) / cornerSegments;
      side = -1.0f;
    } else {
      a = static_cast<float>(i - cornerSegments - 1) / cornerSegments;
      side = 1.0f;
    }
  };
  for (int f = 0; f < 6; ++f) {
    const Vec3 nrm = FaceAxis(f, 0), u = FaceAxis(f, 1), v = FaceAxis(f, 2);
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) {
        float au, su, av, sv;
        param(i, au, su);
        param(j, av, sv);
        const Vec3 dir = glm::normalize(nrm + u * au + v * av);
        // Steps 3 and 4 of that example share one dir but use opposite corners. For a unit cube
        // with radius 0.1 they lie at -0.4 and 0.4, and the quad between them is the flat part, at
        // 0.4 + 0.1 = 0.5 from the centre.
        const Vec3 corner = (nrm + u * su + v * sv) * inner;
        Vertex(*m, corner + dir * radius, dir, {static_cast<float>(i) / n, static_cast<float>(j) / n});
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const auto a = base + static_cast<std::uint32_t>(j * (n + 1) + i);
        // A row holds n + 1 points, so a + n + 1 is directly above a. Walking u before v keeps the
        // face's normal outward.
        Quad(*m, a, a + 1, a + n + 2, a + n + 1);
      }
    }
  }
  return Finish(m, "RoundedBox");
}

std::shared_ptr<Mesh> Primitives::FlatShaded(const Mesh& source) {
  auto m = std::make_shared<Mesh>();
  m->name = source.name;
  const bool hasUv = source.uv.size() == source.vertices.size();
  const bool hasColor = source.colors.size() == source.vertices.size();
  for (int s = 0; s < source.subMeshCount(); ++s) {
    const SubMesh sub = source.GetSubMesh(s);
    // Ranges are measured in the new index list, since skipped triangles make it shorter than the
    // source's.
    const auto start = static_cast<std::uint32_t>(m->indices.size());
    const std::uint32_t end = std::min<std::uint32_t>(sub.indexStart + sub.indexCount,
                                                      static_cast<std::uint32_t>(source.indices.size()));
    // Stops at whole triangles: one or two leftover indices at the end of a range are ignored.
    for (std::uint32_t i = sub.indexStart; i + 3 <= end; i += 3) {
      const std::uint32_t tri[3] = {source.indices[i], source.indices[i + 1], source.indices[i + 2]};
      const Vec3 a = source.vertices[tri[0]], b = source.vertices[tri[1]], c = source.vertices[tri[2]];
      const Vec3 cr = glm::cross(b - a, c - a);
      const float len = glm::length(cr);
      // The cross product's length is twice the triangle's area. Near zero it has no usable
      // direction, and dividing by it would give a meaningless normal.
      if (len < 1e-12f) continue;  // degenerate (a pole or cone tip)
      const Vec3 n = cr / len;
      for (std::uint32_t k : tri) {
        // Taken before the push, so it is the index of the vertex about to be added. No vertex is
        // reused, and the indices simply count 0, 1, 2 and so on.
        m->indices.push_back(static_cast<std::uint32_t>(m->vertices.size()));
        m->vertices.push_back(source.vertices[k]);
        m->normals.push_back(n);
        m->uv.push_back(hasUv ? source.uv[k] : Vec2(0.0f));
        if (hasColor) m->colors.push_back(source.colors[k]);
      }
    }
    // A submesh whose triangles were all skipped is still added, with a count of 0, so later
    // submeshes keep their numbers.
    if (!source.subMeshes.empty())
      m->subMeshes.push_back({start, static_cast<std::uint32_t>(m->indices.size()) - start});
  }
  m->RecalculateBounds();
  return m;
}

}  // namespace platform
