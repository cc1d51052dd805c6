// Scene files: a scene's root objects as JSON (".scene" under the resource
// root), registered with the scene manager as a scene builder.
//
// Format: { "objects": [ <object or nested template, as in a template>, ... ] }
// Reference paths start at a root object's name ("Player/Body").
// Use at start-up:
//   Status s = RegisterSceneFile(1, "Game", "Scenes/Game");   // loads and checks now
// Each load of the scene then clones the objects into it, lifecycle held
// until all exist.
// Does not: re-read the file on each scene load (it is cached, like any
// asset), or save scenes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/result.h"
#include "platform/assets/template.h"

namespace platform {

class SceneFile {
 public:
  explicit SceneFile(std::shared_ptr<const Template> objects) : objects_(std::move(objects)) {}
  /// Reads a scene file's text; `file` names it in the error.
  static Result<std::shared_ptr<const SceneFile>> Parse(std::string_view text, const std::string& file);
  /// The objects as one template under a nameless root node.
  const Template& objects() const { return *objects_; }

 private:
  std::shared_ptr<const Template> objects_;
};

/// Clones the scene file's root objects into `scene`.
void BuildScene(const SceneFile& file, Scene& scene);

/// Loads the scene file at `resourcePath` and registers a builder for it;
/// a malformed file is an error here and registers nothing.
Status RegisterSceneFile(int buildIndex, std::string name, std::string_view resourcePath);

}  // namespace platform
