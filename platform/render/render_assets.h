// Joins the renderer to the resource store and the template registry. Built
// only with platform/assets.
//
// Registers: the material loader ("Materials/Enemy" → Materials/Enemy.mat);
// meshes: the built-in primitives "Meshes/Box", "Meshes/Sphere",
// "Meshes/Capsule", "Meshes/Cylinder", "Meshes/Cone", "Meshes/Plane",
// "Meshes/Torus", "Meshes/RoundedBox" (Primitives' default sizes), and mesh
// files (".mesh", JSON) naming a primitive with its own sizes:
//   { "primitive": "RoundedBox", "size": [1, 1, 1], "radius": 0.1,
//     "cornerSegments": 3, "flatShaded": false }
// Keys: "primitive" (one of the names above), "size" (Box and RoundedBox
// edges; Plane uses x and z), "radius", "height", "tubeRadius" (Torus),
// "segments", "rings", "tubeSegments", "divisions" (Plane),
// "cornerSegments" (each count at most 256), "arc" and "taper" (Torus: the
// degrees of ring drawn, and how far the tube narrows along them), "flatShaded"
// (faceted look).
// Keys left out take the primitive's own default; keys a primitive does not
// use are ignored. A loaded mesh's name is its resource path.
// Component types: MeshRenderer, SkinnedMeshRenderer, Camera, Light,
// ParticleSystem, TrailRenderer.
// Use: RegisterRenderComponents() at start-up (every program that links the
// Renderer also gets it during static initialisation).
// Does not: load model files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/result.h"

namespace platform {

class Mesh;

/// Registers the loaders and component types above; runs once.
bool RegisterRenderComponents();

/// Builds the mesh a mesh file's text describes; `file` names it in the error.
Result<std::shared_ptr<Mesh>> ParseMeshFile(std::string_view text, const std::string& file);

}  // namespace platform
