// Inside of a compiled template, shared by templates and scene files.
//
// Models: the object tree flattened depth first (a node's parent comes
// before it), each node with its placement and its components as detached
// prototypes whose fields hold the template's values. Every node, transform
// and component has a placeholder id; references inside the prototypes hold
// those, and a clone maps them onto the new objects.
// Does not: appear in any public interface.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/component_registry.h"
#include "platform/assets/field_copy.h"
#include "platform/assets/field_json.h"
#include "platform/assets/template.h"

namespace platform {

struct ProtoComponent {
  const ComponentType* type = nullptr;
  Component* source = nullptr;  ///< the prototype (or, for a live clone, the original)
  ObjectId key;
  std::vector<FieldSlot> slots;
};

struct ProtoNode {
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  TransformFields placement;
  int parent = -1;  ///< index of the parent node, -1 for the root
  ObjectId objectKey, transformKey;
  std::vector<ProtoComponent> components;
};

struct Template::Impl {
  std::string file;
  std::vector<ProtoNode> nodes;
  std::vector<std::unique_ptr<Component>> prototypes;
  std::uint32_t keyCount = 0;
  std::size_t componentCount = 0;
};

/// Compiles a template document, or (sceneFile) a scene file's object list
/// under a nameless node 0. `name` is the root's default name.
Result<std::unique_ptr<Template::Impl>> CompileTemplate(const nlohmann::json& document, std::string file,
                                                        std::string name, bool sceneFile);

/// Builds nodes[first..] into `scene` under `parent` (nodes whose parent
/// comes before `first` go there), holding the lifecycle until all exist.
/// The first built node is placed at the world pose when one is given.
std::vector<SceneObject*> BuildNodes(const std::vector<ProtoNode>& nodes, std::size_t first, Scene& scene,
                                     Transform* parent, IdMap& map, const Vec3* position = nullptr,
                                     const Quat* rotation = nullptr);

/// Registers the template and scene file loaders; Resources calls it before
/// its first load.
void RegisterBuiltInLoaders();
void RegisterSceneFileLoader();

}  // namespace platform
