// The executable's scenes: the loading scene (build index 0, where every run
// starts), the game scene (index 1) and the renderer's demo scene (index 2,
// for looking at the renderer on its own).
#pragma once

#include <string>

namespace knifeline {

void RegisterScenes();
/// Build index of a scene by name, or −1.
int SceneIndex(const std::string& name);
/// True once the game's start screen is fully in view (the black fade has
/// cleared), and always in a scene without one. On the loading screen: once
/// the consent panel is fully in view and waits for the player.
bool StartScreenShown();

}  // namespace knifeline
