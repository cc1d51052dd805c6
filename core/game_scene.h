// The game scene ("Game", build index 1): the sound player, camera rig and light, the stage
// catalogue, the interface, the Fighter's place and the game controller.
// Built in code; the catalogue and the tuning values come from data files.
#pragma once

namespace platform {
class Scene;
}

void BuildGameScene(platform::Scene& scene);
