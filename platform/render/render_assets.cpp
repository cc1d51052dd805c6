/*
 * Connects the render types to the resource and component registries. A mesh file holds a shape
 * name and sizes rather than vertices: ParseMeshFile reads them into a MeshRecipe, checks the
 * counts and has Build call the matching Primitives function. The same Build, fed with Defaults,
 * supplies a ready-made mesh for each shape under "Meshes/". RegisterRenderComponents sets all
 * this up once per run, triggered by the constant at the end.
 */
#include "platform/render/render_assets.h"

#include "platform/assets/component_registry.h"
#include "platform/assets/field_json.h"
#include "platform/assets/resources.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace platform {
namespace {

// The names below also form the built-in paths, such as "Meshes/Torus", so renaming one changes
// its path. A new shape needs an entry in both lists and a case in Build, plus one in Defaults if
// its sizes differ from MeshRecipe's.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane, Torus, RoundedBox };
KNIFELINE_ENUM_NAMES(Primitive, "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Torus", "RoundedBox")

// A primitive and its sizes: what a mesh file holds.
struct MeshRecipe {
  // One flat record serves every shape, and Build passes on only what the chosen one takes: a
  // Sphere ignores size, a Box ignores radius.
  Primitive primitive = Primitive::Box;
  Vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  float tubeRadius = 0.2f;
  int segments = 24;
  int rings = 16;
  int tubeSegments = 12;
  int divisions = 1;
  int cornerSegments = 3;
  float arc = 360.0f;
  float taper = 0.0f;
  bool flatShaded = false;

  void Reflect(FieldVisitor& v) {
    Field(v, "primitive", primitive);
    Field(v, "size", size);
    Field(v, "radius", radius);
    Field(v, "height", height);
    Field(v, "tubeRadius", tubeRadius);
    Field(v, "segments", segments);
    Field(v, "rings", rings);
    Field(v, "tubeSegments", tubeSegments);
    Field(v, "divisions", divisions);
    Field(v, "cornerSegments", cornerSegments);
    Field(v, "arc", arc);
    Field(v, "taper", taper);
    Field(v, "flatShaded", flatShaded);
  }
};

// Most a mesh file may ask for of each count: a 256 x 256 grid is already
// far more than any prop needs, and keeps a mesh under 70 000 vertices.
constexpr int kMaxMeshCount = 256;

// The first count above kMaxMeshCount, as an error at its key.
Status CheckCounts(const MeshRecipe& r, const std::string& file) {
  // All five counts are checked, even those the shape does not use, so a Box with segments 300 is
  // refused. Small or negative values pass, because the Primitives functions raise them to their
  // own minimum.
  const std::pair<const char*, int> counts[] = {{"segments", r.segments},         {"rings", r.rings},
                                                {"tubeSegments", r.tubeSegments}, {"divisions", r.divisions},
                                                {"cornerSegments", r.cornerSegments}};
  for (const auto& [key, value] : counts)
    if (value > kMaxMeshCount)
      return Error{file, std::string("/") + key, fmt::format("{} {} is more than the most, {}", key, value, kMaxMeshCount)};
  return Ok{};
}

// The sizes Primitives uses when given none.
MeshRecipe Defaults(Primitive primitive) {
  // Starts from the member initialisers, which already suit Box, Sphere, Cylinder and Torus; the
  // switch changes only what differs. These numbers repeat the default arguments in primitives.h
  // by hand, so a change there must be made here too.
  MeshRecipe r;
  r.primitive = primitive;
  switch (primitive) {
    case Primitive::Capsule: r.segments = 20; r.rings = 8; break;
    case Primitive::Cone: r.height = 1.0f; break;
    case Primitive::Plane: r.size = {10.0f, 0.0f, 10.0f}; break;
    case Primitive::RoundedBox: r.radius = 0.1f; break;
    default: break;
  }
  return r;
}

std::shared_ptr<Mesh> Build(const MeshRecipe& r) {
  std::shared_ptr<Mesh> mesh;
  // Every Primitive needs a case: without one mesh would stay null, and the flat-shading step
  // below dereferences it.
  switch (r.primitive) {
    case Primitive::Box: mesh = Primitives::Box(r.size); break;
    case Primitive::Sphere: mesh = Primitives::Sphere(r.radius, r.segments, r.rings); break;
    case Primitive::Capsule: mesh = Primitives::Capsule(r.radius, r.height, r.segments, r.rings); break;
    case Primitive::Cylinder: mesh = Primitives::Cylinder(r.radius, r.height, r.segments); break;
    case Primitive::Cone: mesh = Primitives::Cone(r.radius, r.height, r.segments); break;
    // The plane lies in XZ, so its depth comes from size.z and size.y has no effect.
    case Primitive::Plane: mesh = Primitives::Plane(Vec2(r.size.x, r.size.z), r.divisions); break;
    case Primitive::Torus: mesh = Primitives::Torus(r.radius, r.tubeRadius, r.segments, r.tubeSegments, r.arc, r.taper); break;
    case Primitive::RoundedBox: mesh = Primitives::RoundedBox(r.size, r.radius, r.cornerSegments); break;
  }
  // The faceted copy replaces the smooth mesh, which is freed here as nothing else holds it.
  if (r.flatShaded) mesh = Primitives::FlatShaded(*mesh);
  return mesh;
}

// Reading and parsing errors go back to the caller unchanged. The name is set while the mesh is
// still writable, because the returned pointer is to a const Mesh.
Result<std::shared_ptr<const Mesh>> LoadMeshFile(const AssetSource& source) {
  auto text = Resources::ReadFile(source.file);
  if (!text) return text.error();
  auto mesh = ParseMeshFile(*text, source.file);
  if (!mesh) return mesh.error();
  (*mesh)->name = source.path;
  return std::shared_ptr<const Mesh>(std::move(*mesh));
}

}  // namespace

// Works on text already in memory; file is used only to say where an error lies.
Result<std::shared_ptr<Mesh>> ParseMeshFile(std::string_view text, const std::string& file) {
  auto json = ParseJson(text, file);
  if (!json) return json.error();
  // The primitive decides the defaults of the other keys: read it, then read
  // everything again over that primitive's defaults.
  FieldReader reader(file);
  MeshRecipe recipe;
  if (Status s = reader.ReadRecord(*json, recipe); !s) return s.error();
  // For a Capsule without counts, the first pass leaves 24 segments and 16 rings; this puts in 20
  // and 8. If the file says segments 12, the second pass sets 12 over the 20 and rings stay at 8.
  recipe = Defaults(recipe.primitive);
  if (Status s = reader.ReadRecord(*json, recipe); !s) return s.error();
  // Comes before Build, so an oversized count is refused before any vertices are allocated for it.
  if (Status s = CheckCounts(recipe, file); !s) return s.error();
  return Build(recipe);
}

bool RegisterRenderComponents() {
  // A function-local static is initialised once, even with several threads calling, so repeated
  // calls register nothing twice and just return true.
  static const bool done = [] {
    Resources::RegisterLoader<Material>(
        "Material", ".mat", [](const AssetSource& source) -> Result<std::shared_ptr<const Material>> {
          auto text = Resources::ReadFile(source.file);
          if (!text) return text.error();
          auto material = MaterialLibrary::Parse(*text, source.file);
          if (!material) return material.error();
          (*material)->name = source.path;
          return std::shared_ptr<const Material>(*material);
        });
    Resources::RegisterLoader<Mesh>("Mesh", ".mesh", LoadMeshFile);
    // The null pointer is never followed; its type alone selects the name table for Primitive.
    const auto& names = KnifelineEnumNames(static_cast<const Primitive*>(nullptr)).entries;
    for (const EnumEntry& entry : names) {
      const std::string path = "Meshes/" + std::string(entry.name);
      const Primitive primitive = static_cast<Primitive>(entry.value);
      // Path and primitive are captured by value because both end with this loop pass, while the
      // function may be called later. Each call builds a new mesh.
      Resources::AddBuiltIn<Mesh>(path, [path, primitive] {
        std::shared_ptr<Mesh> mesh = Build(Defaults(primitive));
        mesh->name = path;
        return std::shared_ptr<const Mesh>(std::move(mesh));
      });
    }
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    return true;
  }();
  return done;
}

namespace {
// Initialising this constant runs the registration during program start-up. An explicit call
// before or after it is harmless.
[[maybe_unused]] const bool kRegistered = RegisterRenderComponents();
}  // namespace

}  // namespace platform
