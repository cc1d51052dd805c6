/*
 * Keeps one process-wide State of loaders, built-in makers and cached assets, the last two keyed
 * by asset kind and path. A load checks the cache first, then the loads in progress, then the
 * built-ins, and last runs the kind's loader, which may load further assets on its way. Only a
 * success is cached, so a path that failed is tried again by the next load.
 */
#include "platform/assets/resources.h"

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/assets/resource_path.h"
#include "knifeline_source_dir.h"

namespace platform {

void RegisterBuiltInLoaders();  // template.cpp: templates and scene files

namespace {

struct Kind {
  std::string name;
  std::string extension;
  Resources::UntypedLoader loader;
};

struct State {
  std::string root = KNIFELINE_SOURCE_DIR "/assets/Resources";
  std::map<const void*, Kind> kinds;
  struct Cached {
    std::shared_ptr<const void> asset;
    std::uint64_t usedInSweep = 0;  ///< the sweep period in which it was last loaded
  };
  std::map<std::pair<const void*, std::string>, Cached, std::less<>> cache;
  std::uint64_t sweep = 0;  ///< UnloadUnusedAssets calls so far
  std::map<std::pair<const void*, std::string>, std::function<std::shared_ptr<const void>()>, std::less<>> builtIns;
  // Loads in progress, outermost first: a repeat is a cycle.
  std::vector<std::pair<const void*, std::string>> loading;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

void Resources::SetRoot(std::string root) {
  GetState().root = std::move(root);
  // Cached assets are keyed by path without the root, so after a change of root they would answer
  // for files of the old one.
  ClearCache();
}

const std::string& Resources::Root() { return GetState().root; }

void Resources::RegisterUntyped(const void* kind, std::string kindName, std::string extension, UntypedLoader loader) {
  GetState().kinds[kind] = Kind{std::move(kindName), std::move(extension), std::move(loader)};
}

void Resources::AddBuiltInUntyped(const void* kind, std::string path,
                                  std::function<std::shared_ptr<const void>()> make) {
  State& s = GetState();
  std::pair<const void*, std::string> key{kind, std::move(path)};
  // Without this, a replaced built-in would go on being served from the cache. It comes first
  // because the next line moves from `key`.
  s.cache.erase(key);
  s.builtIns[std::move(key)] = std::move(make);
}

std::string_view Resources::KindName(const void* kind) {
  const State& s = GetState();
  auto it = s.kinds.find(kind);
  return it == s.kinds.end() ? std::string_view("asset") : std::string_view(it->second.name);
}

Status Resources::CheckPath(std::string_view path) { return CheckResourcePath(path); }

Result<std::string> Resources::ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{file, "", "cannot open the file"};
  // An empty file is a success with an empty string: the insertion then sets failbit on `text`,
  // which is not tested.
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Error{file, "", "cannot read the file"};
  return text.str();
}

Result<std::shared_ptr<const void>> Resources::LoadUntyped(const void* kind, std::string_view path) {
  // Runs once, at the first load, and before the lookup of `kind`, which would otherwise find no
  // loader for templates and scene files.
  static const bool builtIns = (RegisterBuiltInLoaders(), true);
  (void)builtIns;
  State& s = GetState();
  auto kindIt = s.kinds.find(kind);
  if (kindIt == s.kinds.end()) return Error{"", "", fmt::format("no loader is registered for this asset type ('{}')", path)};
  if (Status ok = CheckPath(path); !ok) return ok.error();

  std::pair<const void*, std::string> key{kind, std::string(path)};
  if (auto it = s.cache.find(key); it != s.cache.end()) {
    it->second.usedInSweep = s.sweep;
    return it->second.asset;
  }

  const Kind& k = kindIt->second;
  // With A loading B and B loading A again, `loading` holds A, B and the message reads "A -> B ->
  // A". Loads that led to A from outside the cycle are left out.
  if (auto first = std::find(s.loading.begin(), s.loading.end(), key); first != s.loading.end()) {
    std::string chain;
    for (auto it = first; it != s.loading.end(); ++it) chain += it->second + " -> ";
    return Error{"", "", fmt::format("{} files form a cycle: {}{}", k.name, chain, key.second)};
  }

  if (auto built = s.builtIns.find(key); built != s.builtIns.end()) {
    std::shared_ptr<const void> asset = built->second();
    s.cache.emplace(std::move(key), State::Cached{asset, s.sweep});
    return asset;
  }

  // With root "r", path "Textures/Wood" and extension ".mat" the file is "r/Textures/Wood.mat".
  AssetSource source{key.second, k.extension.empty() ? std::string() : s.root + "/" + key.second + k.extension};
  std::error_code ec;
  if (!k.extension.empty() && !std::filesystem::is_regular_file(source.file, ec))
    return Error{"", "", fmt::format("no {} '{}' (file {} not found)", k.name, path, source.file)};

  s.loading.push_back(key);
  UntypedLoader loader = k.loader;  // the loader may register kinds; keep a copy
  auto result = loader(source);
  // Nested loads remove their own entries before they return, so the last entry is this one.
  s.loading.pop_back();
  if (!result) return result.error();
  s.cache.emplace(std::move(key), State::Cached{*result, s.sweep});
  return *result;
}

void Resources::ClearCache() { GetState().cache.clear(); }

std::size_t Resources::UnloadUnusedAssets() {
  // An asset loaded since the previous sweep stays one sweep longer: the
  // scene that just ended used it, and a retried stage needs it again at once.
  // Freeing one asset can free the last hold on another (a template's
  // materials), so sweep until a pass frees nothing.
  State& s = GetState();
  // An asset loaded in period 0 survives the first call (0 < 0 is false) and can go in the second
  // (0 < 1). A use count of 1 is the cache's own hold.
  const std::uint64_t current = s.sweep++;
  std::size_t total = 0;
  for (;;) {
    const std::size_t dropped = std::erase_if(s.cache, [current](const auto& entry) {
      return entry.second.asset.use_count() == 1 && entry.second.usedInSweep < current;
    });
    if (dropped == 0) return total;
    total += dropped;
  }
}

}  // namespace platform
