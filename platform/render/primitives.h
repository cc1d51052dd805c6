// Primitives: procedural meshes for blocking out and decorating scenes.
//
// Every mesh is centred on its object's origin (the plane lies in XZ, facing
// +Y), has normals, texture coordinates and bounds, and front faces outwards.
// Sizes are in metres. `segments` counts the divisions round a circle,
// `rings` those from pole to pole. FlatShaded() turns any mesh into
// separate triangles with face normals: the faceted low-poly look.
// Use: auto rock = Primitives::FlatShaded(*Primitives::Sphere(0.5f, 8, 5));
// Does not: cache meshes (each call builds a new one; share the pointer).
#pragma once

#include <memory>

#include "platform/render/mesh.h"

namespace platform {

struct Primitives {
  static std::shared_ptr<Mesh> Box(const Vec3& size = kVec3One);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// Total height `height` (including both caps), along Y.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20, int rings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  /// Base at -height/2, tip at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  /// In XZ, facing +Y; `divisions` squares along each side.
  static std::shared_ptr<Mesh> Plane(const Vec2& size = Vec2(10.0f), int divisions = 1);
  /// Ring in XZ round the Y axis. `arc` degrees (1..360) of it, from +Z
  /// towards +X, make a bend (hooks, crescents), capped flat at both ends;
  /// `taper` (0..1) narrows the tube along the arc, 1 to a point at its end.
  static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tubeRadius = 0.2f, int segments = 24, int tubeSegments = 12,
                                     float arc = 360.0f, float taper = 0.0f);
  /// A box whose edges are rounded with `radius` (clamped to half the smallest side).
  static std::shared_ptr<Mesh> RoundedBox(const Vec3& size = kVec3One, float radius = 0.1f, int cornerSegments = 3);
  /// Unwelded copy with one normal per triangle (keeps uv, colours, submeshes).
  static std::shared_ptr<Mesh> FlatShaded(const Mesh& mesh);
};

}  // namespace platform
