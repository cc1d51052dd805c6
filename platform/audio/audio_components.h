// Joins audio to the template registry and the resource store. Built only
// with platform/assets.
//
// Registers: the component types AudioSource and AudioListener; clip assets
// by ClipRegistry key, "Effects/<key>" and "Music/<key>"
// ("Effects/hit_glass"); mixer groups of ClipRegistry's mixer by name
// ("Music"); the mixer itself by its name ("Master"), for components that
// set its exposed parameters. No kind reads files of its own: the recipes
// behind them are ClipRegistry's.
// Use: RegisterAudioComponents() at start-up, before templates load.
// Does not: follow ClipRegistry::Load() for clips already loaded (the
// resource cache keeps them until Resources::ClearCache()).
#pragma once

namespace platform {

/// Registers the components and asset kinds above; harmless to repeat.
void RegisterAudioComponents();

}  // namespace platform
