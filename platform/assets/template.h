// Template: a saved object tree (".prefab" file under the resource root),
// loaded once and cloned into scenes with Instantiate.
//
// Use:
//   auto grunt = Resources::Load<Template>("Enemies/Grunt");    // cached
//   if (grunt) SceneObject* g = Instantiate(*grunt, position, rotation);
//   SceneObject* copy = Instantiate(*liveObject, parent);         // clone a live tree
// File format (JSON, // and /* */ comments allowed):
//   { "name": "Grunt", "tag": "Enemy", "layer": "Enemy" or 9, "active": true,
//     "transform": { "localPosition": [0, 1, 0], "localRotation": [0, 90, 0],
//                    "localScale": [1, 1, 1] },
//     "components": [ { "type": "Mover", "enabled": true, "speed": 3,
//                       "target": { "ref": "Body/Head", "component": "Collider" } } ],
//     "children": [ { "name": "Body", ... },
//                   { "template": "Weapons/Knife", "name": "Knife",
//                     "transform": { ... },
//                     "overrides": { "Blade": { "Damage": { "amount": 3 }, "active": false } } } ] }
// Every key is optional; the root's name defaults to the file's name, a
// child's to "Object". Names never contain '/' (it separates the names of a
// reference path), so ToTemplateJson refuses a tree with such a name. A
// nested template ("template": path) takes its own tree with the given
// name/tag/layer/active/transform and "overrides": child path inside it
// ("" for its root) → node keys or component type → fields. Reference paths ("ref") are relative to the root of the file they
// are written in, so an override can point at a sibling of the nested copy.
// Field formats: see field_json.h.
// Loading validates everything: a malformed file is one Error naming the
// file, the JSON pointer and the reason, and leaves nothing built. Cloning
// cannot fail, and OnCreate runs once the whole clone exists.
// A template's components are kept as detached prototypes (real component
// objects with no owner): component constructors and destructors must not
// reach for their owner.
// Does not: save templates back to files on its own (ToTemplateJson gives
// the JSON), reload changed files, or let an asset field of a template point
// back at the same template (that is a load cycle; pass such templates at
// run time).
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/assets/result.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"

namespace platform {

class Template {
 public:
  struct Impl;
  explicit Template(std::unique_ptr<Impl> impl);
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  /// Compiles a template from JSON text. `file` names it in errors; nested
  /// templates and assets load through Resources.
  static Result<std::shared_ptr<const Template>> Parse(std::string_view text, std::string file);

  const std::string& file() const;
  std::size_t ObjectCount() const;
  std::size_t ComponentCount() const;  ///< not counting transforms

  // A read-only look at the compiled tree, for tools that check content
  // without cloning it. Nodes are numbered 0 .. ObjectCount() - 1 depth
  // first (the root is 0, a parent comes before its children); a node's
  // components are the detached prototypes, holding the template's values.
  int NodeParent(std::size_t node) const;  ///< -1 for the root
  const std::string& NodeName(std::size_t node) const;
  std::vector<const Component*> NodeComponents(std::size_t node) const;

  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

/// Clones the template with its root at a world position and rotation,
/// under `parent` (or as a root of the active scene).
SceneObject* Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
/// Clones the template with its root's placement local to `parent`.
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
/// As above; an empty reference is a logged error and gives nullptr.
SceneObject* Instantiate(const AssetRef<Template>& source, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
SceneObject* Instantiate(const AssetRef<Template>& source, Transform* parent = nullptr);
/// Clones a live object tree, copying every registered component's fields;
/// references into the tree point at the clone, others stay. A component of
/// an unregistered type is a logged error and gives nullptr (nothing built).
SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// Clones the template as a root of `scene` (scene builders).
SceneObject* InstantiateInScene(const Template& source, Scene& scene);

/// The template JSON of a live tree (references outside it become null).
/// Fails on components of unregistered types.
Result<nlohmann::json> ToTemplateJson(const SceneObject& root);

}  // namespace platform
