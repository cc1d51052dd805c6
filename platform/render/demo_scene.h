// Render demo: a small lit scene that shows what the renderer does — a grassy
// island in water under a gradient sky with fog to the horizon, soft sun
// shadows, low-poly props (crates, barrels, trees, rocks, a ring), figures in
// the special materials (grey, frozen, shocked, dust), a fountain of sparks
// and a glowing orb circling on a trail.
// Use: BuildRenderDemo(SceneManager::ActiveScene()); run frames; capture.
// Does not: touch physics or input; the orb and the dissolving figure move
// themselves with small components of their own.
#pragma once

namespace platform {

class Scene;

void BuildRenderDemo(Scene& scene);

}  // namespace platform
