// knifeline_sound_export [OUT_DIR] [ASSETS_ROOT]
// Synthesises every effect and music clip and writes each as OUT_DIR/<key>.wav
// (default OUT_DIR: ./sounds), then prints key, length, RMS and peak.
#include <fmt/format.h>

#include <filesystem>

#include "platform/audio/clip_registry.h"

int main(int argc, char** argv) {
  using platform::ClipRegistry;
  const std::filesystem::path out = argc > 1 ? argv[1] : "sounds";
  if (argc > 2) ClipRegistry::SetAssetsRoot(argv[2]);
  const int problems = ClipRegistry::Load();
  std::filesystem::create_directories(out);
  auto write = [&](const std::string& key, const std::shared_ptr<platform::AudioClip>& clip) {
    const std::string path = (out / (key + ".wav")).string();
    if (!platform::WriteWav(*clip, path)) return false;
    fmt::print("{:<24} {:6.3f} s  rms {:.3f}  peak {:.3f}\n", key, clip->length(), clip->Rms(), clip->Peak());
    return true;
  };
  bool ok = problems == 0;
  for (const std::string& key : ClipRegistry::EffectKeys()) ok = write(key, ClipRegistry::Effect(key)) && ok;
  for (const std::string& key : ClipRegistry::MusicKeys()) ok = write(key, ClipRegistry::Music(key)) && ok;
  return ok ? 0 : 1;
}
