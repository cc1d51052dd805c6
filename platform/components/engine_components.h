// RegisterEngineComponents: makes every engine component, asset kind and
// layer name usable from templates, in one call at start-up.
//
// Models: the per-library registrations (physics, render, audio, interface)
// plus what needs two libraries at once: MeshCollider's triangles
// ("mesh": "Meshes/Box" or a ".mesh" file) are made from the render mesh of
// the same resource path.
// Use: RegisterEngineComponents(); before the first template loads (main,
// test fixtures). Calling it again is harmless.
// Does not: register the game's own components (each game folder does).
#pragma once

namespace platform {

void RegisterEngineComponents();

}  // namespace platform
