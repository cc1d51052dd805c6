// ClipRegistry: the game's sound clips by key, and its mixer.
//
// Models: the effect clips (assets/sounds/effects.json), the music clips
// (assets/sounds/music.json) and the mixer (assets/sounds/mixer.json) of the
// game, loaded and synthesised once, on Load() or on the first query. Keys
// are the clip keys the game plays sounds by ("knife_throw_1", "explosion").
// Use:
//   ClipRegistry::SetAssetsRoot(dataRoot);       // optional; before loading
//   ClipRegistry::Load();                        // at start-up
//   source.PlayOneShot(ClipRegistry::Effect("hit_glass"));
//   musicSource.SetOutputAudioMixerGroup(ClipRegistry::mixer()->FindGroup("Music"));
// A bad recipe or mixer file is logged (file, JSON pointer, reason) and the
// clips it spoils are left out; an unknown key gives null, quietly, since
// the game treats a missing clip as "play nothing".
// Does NOT: reload files while running, or unload clips (they are small).
// FrameLoop::ResetAll puts the mixer's exposed parameters back to their
// defaults; clips stay loaded.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace platform {

class ClipRegistry {
 public:
  /// The folder holding sounds/ (default: the repository's assets/). Clips
  /// already loaded stay until the next Load().
  static void SetAssetsRoot(std::filesystem::path root);
  static const std::filesystem::path& assetsRoot();

  /// (Re)reads the recipes and the mixer and synthesises every clip.
  /// Returns the number of problems logged.
  static int Load();

  /// The effect clip with this key, or null.
  static std::shared_ptr<AudioClip> Effect(std::string_view key);
  /// The music clip with this key, or null.
  static std::shared_ptr<AudioClip> Music(std::string_view key);
  static std::vector<std::string> EffectKeys();
  static std::vector<std::string> MusicKeys();
  /// The game's mixer (a bare "Master" mixer when mixer.json is unusable).
  static const std::shared_ptr<AudioMixer>& mixer();

  /// Adds or replaces an effect clip (tests and tools).
  static void AddEffect(std::string key, std::shared_ptr<AudioClip> clip);
};

/// Builds a mixer from the text of a mixer file; problems go to `errors` as
/// "file: /json/pointer: reason", and what can be built is built.
std::shared_ptr<AudioMixer> ParseMixer(std::string_view text, std::string_view file,
                                       std::vector<std::string>& errors);

}  // namespace platform
