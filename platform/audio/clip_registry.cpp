/*
 * Loads the effect clips, music clips and mixer from JSON and serves them from one process-wide
 * Registry. Clip, key and mixer queries go through Loaded(), which runs Load() on first use, while
 * the assets root is read and set through R() without loading. ParseMixer builds the groups first
 * and binds the exposed parameters to them afterwards. Problems are collected and logged, and
 * loading goes on with what remains.
 */
#include "platform/audio/clip_registry.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/audio/json_fields.h"
#include "platform/audio/sound_recipe.h"
#include "platform/log/log.h"
#include "platform/time/frame_loop.h"
#include "knifeline_source_dir.h"

namespace platform {
namespace {

using ClipMap = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;

struct Registry {
  std::filesystem::path root = std::filesystem::path(KNIFELINE_SOURCE_DIR) / "assets";
  bool loaded = false;
  ClipMap effects;
  ClipMap music;
  std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
};

Registry& R() {
  static Registry registry;
  // The static initialiser runs once, so the hook is added on the first call to R() and not again.
  // The hook looks up the mixer when it runs, so it resets the one from the latest Load().
  static const bool hooked = [] {
    FrameLoop::AddResetHook([] { R().mixer->ClearAll(); });
    return true;
  }();
  (void)hooked;
  return registry;
}

Registry& Loaded() {
  if (!R().loaded) ClipRegistry::Load();
  return R();
}

int LoadClips(const std::filesystem::path& path, ClipMap& into) {
  RecipeBook book = LoadRecipes(path.string());
  for (const std::string& error : book.errors) log::Error("Sound recipe: {}", error);
  // When two recipes share a key, the later one replaces the earlier.
  for (const SoundRecipe& recipe : book.recipes) into[recipe.key] = SynthesizeLater(recipe);
  return static_cast<int>(book.errors.size());
}

std::vector<std::string> Keys(const ClipMap& clips) {
  std::vector<std::string> keys;
  for (const auto& [key, clip] : clips) keys.push_back(key);
  return keys;
}

std::shared_ptr<AudioClip> Find(const ClipMap& clips, std::string_view key) {
  auto it = clips.find(key);
  return it == clips.end() ? nullptr : it->second;
}

}  // namespace

void ClipRegistry::SetAssetsRoot(std::filesystem::path root) { R().root = std::move(root); }
const std::filesystem::path& ClipRegistry::assetsRoot() { return R().root; }

int ClipRegistry::Load() {
  Registry& r = R();
  // Set whatever the outcome, so after a load with missing files the queries return what was kept
  // instead of reading the disk again on each call.
  r.loaded = true;
  // This drops just the registry's own pointers; a voice that is playing holds its clip and
  // carries on.
  r.effects.clear();
  r.music.clear();
  const std::filesystem::path sounds = r.root / "sounds";
  int problems = LoadClips(sounds / "effects.json", r.effects) + LoadClips(sounds / "music.json", r.music);

  std::vector<std::string> errors;
  const std::string mixerPath = (sounds / "mixer.json").string();
  std::ifstream file(mixerPath, std::ios::binary);
  if (!file) {
    errors.push_back(mixerPath + ": cannot be read");
    // A reload without a readable mixer file falls back to a bare mixer instead of keeping the
    // groups of the previous one.
    r.mixer = std::make_shared<AudioMixer>();
  } else {
    std::ostringstream text;
    text << file.rdbuf();
    r.mixer = ParseMixer(text.str(), mixerPath, errors);
  }
  for (const std::string& error : errors) log::Error("Sound mixer: {}", error);
  return problems + static_cast<int>(errors.size());
}

std::shared_ptr<AudioClip> ClipRegistry::Effect(std::string_view key) { return Find(Loaded().effects, key); }
std::shared_ptr<AudioClip> ClipRegistry::Music(std::string_view key) { return Find(Loaded().music, key); }
std::vector<std::string> ClipRegistry::EffectKeys() { return Keys(Loaded().effects); }
std::vector<std::string> ClipRegistry::MusicKeys() { return Keys(Loaded().music); }
// The reference is to the registry's own slot, which the next Load() reassigns; copy the pointer
// to hold on to one particular mixer.
const std::shared_ptr<AudioMixer>& ClipRegistry::mixer() { return Loaded().mixer; }

void ClipRegistry::AddEffect(std::string key, std::shared_ptr<AudioClip> clip) {
  // Loading first matters: otherwise the first query would run Load(), which clears the map and
  // would lose the added clip. An explicit Load() afterwards still removes it.
  Loaded().effects[std::move(key)] = std::move(clip);
}

// { "name": "Master",
//   "groups": [{"name": "Music", "parent": "Master", "volumeDb": -6}, ...],
//   "exposed": {"masterPitch": {"group": "Master", "property": "pitch"}, ...} }
std::shared_ptr<AudioMixer> ParseMixer(std::string_view text, std::string_view file,
                                       std::vector<std::string>& errors) {
  JsonFields in(file, errors);
  const nlohmann::json doc = in.Parse(text);
  // Even an unusable document yields a mixer, so callers such as FindGroup can dereference the
  // result without a null check.
  if (doc.is_null() || !in.Object(doc, "", {"name", "groups", "exposed"})) return std::make_shared<AudioMixer>();
  auto mixer = std::make_shared<AudioMixer>(in.Text(doc, "", "name", "Master"));
  const nlohmann::json groups = doc.value("groups", nlohmann::json::array());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::string at = fmt::format("/groups/{}", i);
    const nlohmann::json& g = groups[i];
    if (!in.Object(g, at, {"name", "parent", "volumeDb", "pitch"})) continue;
    const std::string name = in.Text(g, at, "name", {}, true);
    const std::string parentName = in.Text(g, at, "parent", "Master");
    // The search sees just the groups built so far, so a parent must be listed before its
    // children. This also rules out cycles, which would keep EffectiveGain and EffectivePitch
    // walking up forever.
    auto parent = mixer->FindGroup(parentName);
    if (name.empty()) continue;
    if (!parent) {
      in.Error(at + "/parent", fmt::format("no group \"{}\" listed before this one", parentName));
      continue;
    }
    // An entry named "Master" adjusts the root that the constructor made instead of adding a
    // second one, and its parent is not used.
    auto group = name == "Master" ? mixer->master() : mixer->AddGroup(name, parent);
    group->SetVolumeDb(in.Number(g, at, "volumeDb", 0.0f, -80.0f, 20.0f));
    group->SetPitch(in.Number(g, at, "pitch", 1.0f, 0.0f, 10.0f));
  }
  const nlohmann::json exposed = doc.value("exposed", nlohmann::json::object());
  // Runs after the groups have their levels because ExposeParameter takes the current value as the
  // default: a group at -6 dB gets a volume parameter that ClearAll returns to -6.
  for (const auto& [name, p] : exposed.items()) {
    const std::string at = "/exposed/" + name;
    if (!in.Object(p, at, {"group", "property"})) continue;
    const std::string groupName = in.Text(p, at, "group", {}, true);
    // The result is a position in the list, 0 for volumeDb and 1 for pitch; the fallback of -1
    // makes the check below skip the parameter.
    const int property = in.Choice(p, at, "property", {"volumeDb", "pitch"}, -1, true);
    auto group = mixer->FindGroup(groupName);
    // An empty name matches no group, since unnamed entries were skipped above, so the parameter
    // is left out without this second message.
    if (!group && !groupName.empty()) in.Error(at + "/group", fmt::format("no group \"{}\"", groupName));
    if (group && property >= 0)
      mixer->ExposeParameter(name, group, property == 1 ? AudioMixer::Property::Pitch
                                                        : AudioMixer::Property::VolumeDb);
  }
  return mixer;
}

}  // namespace platform
