// The executable's scenes: the game scene (build index 1) and the renderer's
// demo scene (index 2, for looking at the renderer on its own).
#pragma once

#include <string>

namespace knifeline {

void RegisterScenes();
/// Build index of a scene by name, or −1.
int SceneIndex(const std::string& name);

}  // namespace knifeline
