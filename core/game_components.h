// Registers every component type of the game with the template registry.
// Called once at start-up (and by tests) before any template is loaded;
// explicit, because a registration left in a static library's object file
// that nothing else uses would never run.
#pragma once

/// Registers the engine's components too.
void RegisterGameComponents();
