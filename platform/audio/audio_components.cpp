/*
 * Connects asset paths to the clips and mixer that ClipRegistry holds. RegisterAudioComponents
 * hands one lookup function per asset kind to Resources, and each lookup returns a shared const
 * pointer or an Error naming the path. Because the lookups query ClipRegistry, the first of them
 * loads the sound files if nothing has done so yet.
 */
#include "platform/audio/audio_components.h"

#include <fmt/format.h>

#include "platform/assets/component_registry.h"
#include "platform/assets/resources.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_registry.h"

namespace platform {
namespace {

Result<std::shared_ptr<const AudioClip>> FindClip(const AssetSource& source) {
  std::string_view path = source.path;
  std::shared_ptr<AudioClip> clip;
  if (path.starts_with("Effects/")) {
    // 8 is the length of "Effects/", so "Effects/hit_glass" looks up "hit_glass"; the 6 below does
    // the same for "Music/".
    clip = ClipRegistry::Effect(path.substr(8));
  } else if (path.starts_with("Music/")) {
    clip = ClipRegistry::Music(path.substr(6));
  } else {
    return Error{"", "", fmt::format("sound clip '{}' must be \"Effects/<key>\" or \"Music/<key>\"", path)};
  }
  if (!clip) return Error{"", "", fmt::format("no sound clip '{}'", path)};
  return std::shared_ptr<const AudioClip>(std::move(clip));
}

Result<std::shared_ptr<const AudioMixerGroup>> FindGroup(const AssetSource& source) {
  // The group belongs to the mixer held at this moment. A later ClipRegistry::Load() installs
  // another mixer, and pointers already handed out stay with the old one.
  auto group = ClipRegistry::mixer()->FindGroup(source.path);
  if (!group) return Error{"", "", fmt::format("no mixer group '{}'", source.path)};
  return std::shared_ptr<const AudioMixerGroup>(std::move(group));
}

// The game has one mixer; it is named by its master group's name ("Master").
Result<std::shared_ptr<const AudioMixer>> FindMixer(const AssetSource& source) {
  const std::shared_ptr<AudioMixer>& mixer = ClipRegistry::mixer();
  if (source.path != mixer->name()) return Error{"", "", fmt::format("no mixer '{}'", source.path)};
  return std::shared_ptr<const AudioMixer>(mixer);
}

}  // namespace

void RegisterAudioComponents() {
  Resources::RegisterLoader<AudioClip>("sound clip", "", FindClip);
  Resources::RegisterLoader<AudioMixerGroup>("mixer group", "", FindGroup);
  Resources::RegisterLoader<AudioMixer>("mixer", "", FindMixer);
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace platform
