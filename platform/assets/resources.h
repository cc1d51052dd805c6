// Resources: assets loaded by resource path from the resource root, cached.
//
// Models: a resource path is relative to the root and has no extension
// ("Stages/Stage_1"); each asset type has one registered loader and file
// extension (templates: ".prefab", built in; scene files: ".scene"; higher
// layers register materials, meshes, sprites, clips...). A loaded asset stays
// cached until ClearCache() or SetRoot().
// Assets that are not files: a kind registered with an empty extension has a
// loader that finds the asset itself (sprites by recipe name, clips by key);
// no file is looked for. A built-in asset (AddBuiltIn: "Meshes/Box") is made
// by a function and found before any file of its kind; built-ins stay
// registered across ClearCache() and SetRoot().
// Use:
//   Resources::RegisterLoader<Material>("Material", ".mat", [](const AssetSource& s) { ... });
//   Result<AssetRef<Template>> t = Resources::Load<Template>("Enemies/Grunt");
//   Resources::AddBuiltIn<Mesh>("Meshes/Box", [] { return Primitives::Box(); });
// Load logs its error; TryLoad only returns it (for loaders that load their
// own dependencies and report one combined error).
// Paths must stay inside the root: ".." segments and absolute paths are
// rejected with an error.
// UnloadUnusedAssets() drops the cached assets nobody else holds (an AssetRef
// or a shared_ptr keeps one) and nobody loaded since the sweep before; a later
// Load reads them again. Called once per scene load, it keeps what the scene
// just ended used, so a stage played again is not read again.
// Does not: watch files, load in the background, or unload single assets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/result.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"

namespace platform {

/// What a loader is asked to load.
struct AssetSource {
  std::string path;  ///< resource path, no extension
  std::string file;  ///< full file path, extension included (empty: a kind without files)
};

class Resources {
 public:
  template <typename T>
  using Loader = std::function<Result<std::shared_ptr<const T>>(const AssetSource&)>;
  using UntypedLoader = std::function<Result<std::shared_ptr<const void>>(const AssetSource&)>;

  /// Sets the folder resource paths are relative to; clears the cache.
  /// Default: <source dir>/assets/Resources.
  static void SetRoot(std::string root);
  static const std::string& Root();

  /// Registers (or replaces) the loader of asset type T. `kindName` appears
  /// in messages; `extension` includes the dot.
  template <typename T>
  static void RegisterLoader(std::string kindName, std::string extension, Loader<T> loader) {
    RegisterUntyped(AssetKindOf<T>(), std::move(kindName), std::move(extension),
                    [loader = std::move(loader)](const AssetSource& s) -> Result<std::shared_ptr<const void>> {
                      auto r = loader(s);
                      if (!r) return r.error();
                      return std::shared_ptr<const void>(std::move(*r));
                    });
  }

  /// Registers (or replaces) a built-in asset of type T at `path`: `make`
  /// builds it on first load (and again after ClearCache). A loader for T
  /// must be registered too (it names the kind and loads the other paths).
  template <typename T>
  static void AddBuiltIn(std::string path, std::function<std::shared_ptr<const T>()> make) {
    AddBuiltInUntyped(AssetKindOf<T>(), std::move(path), [make = std::move(make)] {
      return std::shared_ptr<const void>(make());
    });
  }

  /// Loads (or finds in the cache) the asset of type T at `path`; logs errors.
  template <typename T>
  static Result<AssetRef<T>> Load(std::string_view path) {
    auto r = TryLoad<T>(path);
    if (!r) log::Error("{}", r.error().Message());
    return r;
  }
  /// As Load, without logging.
  template <typename T>
  static Result<AssetRef<T>> TryLoad(std::string_view path) {
    auto r = LoadUntyped(AssetKindOf<T>(), path);
    if (!r) return r.error();
    return AssetRef<T>(std::string(path), std::static_pointer_cast<const T>(*r));
  }

  /// The untyped core of TryLoad. An error about the path itself (bad path,
  /// missing file, a cycle of loads) has an empty `file`: the caller names
  /// the place that asked for it.
  static Result<std::shared_ptr<const void>> LoadUntyped(const void* kind, std::string_view path);
  static void RegisterUntyped(const void* kind, std::string kindName, std::string extension, UntypedLoader loader);
  static void AddBuiltInUntyped(const void* kind, std::string path, std::function<std::shared_ptr<const void>()> make);
  /// The name a kind was registered under ("asset" when unknown).
  static std::string_view KindName(const void* kind);

  /// Rejects empty paths, absolute paths and ".." segments.
  static Status CheckPath(std::string_view path);
  /// Reads a whole file; the error names the file.
  static Result<std::string> ReadFile(const std::string& file);

  static void ClearCache();
  /// Drops every cached asset that only the cache holds and that was not loaded
  /// since the previous call; returns how many.
  static std::size_t UnloadUnusedAssets();
};

}  // namespace platform
