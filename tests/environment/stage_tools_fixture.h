// Small pieces the stage-tool tests share: a named one-object template.
#pragma once

#include <string>

#include "platform/assets/template.h"

namespace stage_tools_test {

/// A template whose root is an empty object called `name`.
inline platform::AssetRef<platform::Template> Named(const std::string& name) {
  auto parsed = platform::Template::Parse("{\"name\": \"" + name + "\"}", "Test/" + name + ".prefab");
  return parsed ? platform::AssetRef<platform::Template>("Test/" + name, *parsed) : platform::AssetRef<platform::Template>();
}

}  // namespace stage_tools_test
