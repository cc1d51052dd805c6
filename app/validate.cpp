/*
 * Checks content files without playing them and prints the faults it finds. RunValidate gathers
 * the files and sends each .prefab to ValidateTemplateFile and the rest to ValidateDataFile; both
 * return ContentFaults, which it prints and turns into the exit code. A template's text is parsed
 * twice, as a Template to search its nodes and as plain JSON so that Pointers can say where in the
 * text a fault lies. Data files go through the kDataKinds table. RunValidate registers the
 * component types first, since templates name their components by type; a direct caller of
 * ValidateTemplateFile has to see to that itself.
 */
#include "app/validate.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "boss/helycopter.h"
#include "core/game_components.h"
#include "core/settings.h"
#include "progression/booster.h"
#include "progression/shop_catalogue.h"
#include "services/service_settings.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "stages/stage.h"
#include "stages/stage_manager.h"
#include "stages/waypoint.h"

namespace knifeline {
namespace {

using namespace platform;
namespace fs = std::filesystem;
using nlohmann::json;

/// `file` relative to the resource root when it lies inside it.
std::string Shown(const std::string& file) {
  if (file.empty()) return file;
  std::error_code ec;
  // weakly_canonical resolves dots and links even when the end of the path does not exist, which
  // makes the two paths comparable; with an error_code it reports file system errors there instead
  // of throwing.
  const fs::path full = fs::weakly_canonical(fs::path(file), ec);
  const fs::path root = fs::weakly_canonical(fs::path(Resources::Root()), ec);
  const fs::path relative = full.lexically_relative(root);
  // With the root /data/res, /data/res/Stages/A.prefab becomes Stages/A.prefab, while
  // /data/other/A.prefab would become ../other/A.prefab; the leading ".." shows that it lies
  // outside, so the name is returned as given.
  if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
  return file;
}

// The first component on this node that is a T or derives from it, or null. The node's children
// are not searched.
template <typename T>
const T* Find(const Template& t, std::size_t node) {
  for (const Component* c : t.NodeComponents(node))
    if (auto* found = dynamic_cast<const T*>(c)) return found;
  return nullptr;
}

// Direct children only, in index order. The scan can start after `node` because a parent's index
// is lower than its children's.
std::vector<std::size_t> Children(const Template& t, std::size_t node) {
  std::vector<std::size_t> out;
  for (std::size_t i = node + 1; i < t.ObjectCount(); ++i)
    if (t.NodeParent(i) == static_cast<int>(node)) out.push_back(i);
  return out;
}

/// The JSON pointer of a template node written in this file: the k-th child
/// of a node written here is its k-th "children" entry; below a nested
/// template the nested entry itself is the best place to point at.
class Pointers {
 public:
  Pointers(const Template& t, const json& document) : t_(t) {
    pointers_.assign(t.ObjectCount(), "");
    plain_.assign(t.ObjectCount(), false);
    plain_[0] = document.is_object() && !document.contains("template");
    documents_.assign(t.ObjectCount(), nullptr);
    documents_[0] = &document;
    // Goes up in index order, so a parent's pointer, JSON and plain_ flag are ready before its
    // children need them. plain_ marks a node whose children are written out here: a JSON object
    // without a "template" key. The second child of the root's first child gets
    // "/children/0/children/1".
    for (std::size_t i = 1; i < t.ObjectCount(); ++i) {
      const int parent = t.NodeParent(static_cast<int>(i));
      // Starting from the parent's pointer is what leaves everything below a nested template
      // pointing at the entry that nests it.
      pointers_[i] = pointers_[parent];
      if (!plain_[parent]) continue;
      const json* children = documents_[parent]->contains("children") ? &(*documents_[parent])["children"] : nullptr;
      // Children are counted as they come by, so matching them to JSON entries relies on the
      // template keeping the order of the text.
      const std::size_t k = counted_[parent]++;
      // Without a matching entry the node keeps the inherited pointer and stays not plain, so its
      // own children inherit that pointer as well.
      if (!children || !children->is_array() || k >= children->size()) continue;
      pointers_[i] = fmt::format("{}/children/{}", pointers_[parent], k);
      documents_[i] = &(*children)[k];
      plain_[i] = documents_[i]->is_object() && !documents_[i]->contains("template");
    }
  }
  const std::string& operator[](std::size_t node) const { return pointers_[node]; }

 private:
  const Template& t_;
  std::vector<std::string> pointers_;
  std::vector<bool> plain_;
  // Point into the caller's document and are read only by the constructor; null for a node that
  // has no JSON of its own in this file.
  std::vector<const json*> documents_;
  std::map<std::size_t, std::size_t> counted_;
};

void CheckStage(const Template& t, const Pointers& at, const std::string& file, std::vector<ContentFault>& faults) {
  // The route: the first child of the root that has children, the first of
  // them with a Waypoint; read two levels deep, each parent before its children.
  std::optional<std::size_t> route;
  for (std::size_t child : Children(t, 0)) {
    const auto points = Children(t, child);
    if (!points.empty() && Find<Waypoint>(t, points.front())) {
      route = child;
      break;
    }
  }
  if (!route) {
    faults.push_back({file, "", "the stage has no route (a child of the root whose first child is a Waypoint)"});
  } else {
    // Collected in playing order: for children A (holding A1 and A2) and B the list is A, A1, A2,
    // B, so B must be the Finish. Waypoints nested deeper are not counted.
    std::vector<std::size_t> waypoints;
    for (std::size_t p : Children(t, *route)) {
      if (Find<Waypoint>(t, p)) waypoints.push_back(p);
      for (std::size_t c : Children(t, p))
        if (Find<Waypoint>(t, c)) waypoints.push_back(c);
    }
    if (waypoints.size() < 3)
      faults.push_back({file, at[*route],
                        fmt::format("the route '{}' has {} waypoint(s); it needs at least three", t.NodeName(*route),
                                    waypoints.size())});
    // The list cannot be empty here, because a route is chosen only when its first child has a
    // Waypoint.
    const std::size_t last = waypoints.back();
    if (Find<Waypoint>(t, last)->type != Waypoint::Type::Finish)
      faults.push_back({file, at[last],
                        fmt::format("the last waypoint '{}' is not of type Finish; the route must end at the finish",
                                    t.NodeName(last))});
  }
  bool transport = false;
  for (std::size_t i = 0; i < t.ObjectCount() && !transport; ++i) transport = Find<Helycopter>(t, i) != nullptr;
  if (!transport)
    faults.push_back({file, "", "the stage has no transport (a Helycopter component, e.g. Transport/Helicopter)"});
}

// Looks for StageManagers on every node, turns each stage path they list into a template name, and
// loads that template to see that its root has a Stage.
void CheckCatalogue(const Template& t, const Pointers& at, const std::string& file,
                    std::vector<ContentFault>& faults) {
  std::set<std::string> checked;  // a stage listed again is reported at its first entry only
  for (std::size_t node = 0; node < t.ObjectCount(); ++node) {
    const auto components = t.NodeComponents(node);
    for (std::size_t c = 0; c < components.size(); ++c) {
      const auto* manager = dynamic_cast<const StageManager*>(components[c]);
      if (!manager) continue;
      for (std::size_t p = 0; p < manager->stagesPacks.size(); ++p) {
        const auto& pack = manager->stagesPacks[p].stageData;
        for (std::size_t s = 0; s < pack.size(); ++s) {
          // For the second component of the node at "/children/0", first pack, third stage, this
          // gives "/children/0/components/1/stagesPacks/0/stageData/2/path".
          const std::string pointer =
              fmt::format("{}/components/{}/stagesPacks/{}/stageData/{}/path", at[node], c, p, s);
          const std::string name = StageManager::TemplateNameFromPath(pack[s].path);
          if (name.empty()) {
            faults.push_back({file, pointer, fmt::format("\"{}\" is not a path through a Resources folder", pack[s].path)});
            continue;
          }
          if (!checked.insert(name).second) continue;
          auto stage = Resources::TryLoad<Template>(name);
          if (!stage) faults.push_back({file, pointer, fmt::format("no stage template \"{}\"", name)});
          else if (!Find<Stage>(**stage, 0))
            faults.push_back({file, pointer, fmt::format("\"{}\" has no Stage component on its root", name)});
        }
      }
    }
  }
}

// The tuning asset's lists that the game indexes by position.
void CheckTuning(const void* asset, const std::string& file, std::vector<ContentFault>& faults) {
  const auto& tuning = *static_cast<const HyperCasual::Core::Settings*>(asset);
  if (tuning.hitParticles.size() != 3)
    faults.push_back({file, "/hitParticles",
                      fmt::format("hitParticles holds {} template(s); it needs three (0 and 1 for a hit on a living "
                                  "enemy, 2 for a dead enemy or a hostage)",
                                  tuning.hitParticles.size())});
}

// A booster's tile and badge need its pictures.
void CheckBooster(const void* asset, const std::string& file, std::vector<ContentFault>& faults) {
  const auto& booster = *static_cast<const Booster*>(asset);
  if (!booster.boosterIcon) faults.push_back({file, "/boosterIcon", "a booster needs an icon for its tile and badge"});
  if (!booster.boosterBackground)
    faults.push_back({file, "/boosterBackground", "a booster needs a tile background"});
}

// The other data files a template may name, loaded on their own too so that
// one nobody names yet is checked as well; `check` (optional) looks inside a
// file that loaded.
struct DataKind {
  const char* extension;
  Result<std::shared_ptr<const void>> (*load)(const std::string& path);
  // Receives what `load` returned with its type erased, so it must cast back to the very type its
  // row's `load` was made for; a mismatched pair would compile and read the wrong object.
  void (*check)(const void* asset, const std::string& file, std::vector<ContentFault>& faults) = nullptr;
};
template <typename T>
Result<std::shared_ptr<const void>> LoadAs(const std::string& path) {
  // The type travels as a run-time kind, which gives the loaders of all types one signature to fit
  // in the table.
  return Resources::LoadUntyped(AssetKindOf<T>(), path);
}
// A new row is enough to add a kind: IsChecked then picks up its files and ValidateDataFile loads
// them. Extensions must differ, as the first matching row is used.
constexpr DataKind kDataKinds[] = {
    {".mat", LoadAs<Material>},
    {".mesh", LoadAs<Mesh>},
    {".asset", LoadAs<HyperCasual::Core::Settings>, CheckTuning},
    {".shop", LoadAs<ShopCatalogue>},
    {".config", LoadAs<ServiceSettings>},
    {".controller", LoadAs<AnimatorController>},
    {".anim", LoadAs<AnimationClip>},
    {".booster", LoadAs<Booster>, CheckBooster}};

bool IsChecked(const fs::path& file) {
  if (file.extension() == ".prefab") return true;
  for (const DataKind& kind : kDataKinds)
    if (file.extension() == kind.extension) return true;
  return false;
}

std::vector<fs::path> AllFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(Resources::Root(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && IsChecked(it->path())) files.push_back(it->path());
  // Directory order is unspecified; sorting keeps the report the same from run to run and settles
  // which file is first to report a shared fault.
  std::sort(files.begin(), files.end());
  return files;
}

/// The faults of a material, mesh or tuning file under the resource root.
std::vector<ContentFault> ValidateDataFile(const fs::path& file) {
  const std::string shown = Shown(file.string());
  for (const DataKind& kind : kDataKinds) {
    if (file.extension() != kind.extension) continue;
    // Assets are loaded by their name under the root, without the extension: Materials/Steel.mat
    // is asked for as Materials/Steel.
    const std::string path = fs::path(shown).replace_extension().generic_string();
    auto loaded = kind.load(path);
    if (loaded) {
      std::vector<ContentFault> faults;
      if (kind.check) kind.check(loaded->get(), shown, faults);
      return faults;
    }
    const Error& e = loaded.error();
    // The error may stem from another file that this one names, so the file it carries is shown in
    // preference to this one.
    return {{e.file.empty() ? shown : Shown(e.file), e.pointer, e.reason}};
  }
  return {};
}

}  // namespace

std::string ContentFault::Line() const {
  std::string line = file;
  // A fault of the whole file reads "A.prefab: reason", one with a place in it "A.prefab:
  // /children/0: reason".
  if (!pointer.empty()) line += ": " + pointer;
  return line + ": " + reason;
}

std::vector<ContentFault> ValidateTemplateFile(const std::string& file, bool* isStage) {
  std::vector<ContentFault> faults;
  const std::string shown = Shown(file);
  auto text = Resources::ReadFile(file);
  if (!text) return {{shown, "", text.error().reason}};
  auto loaded = Template::Parse(*text, file);
  if (!loaded) {
    const Error& e = loaded.error();
    return {{e.file.empty() ? shown : Shown(e.file), e.pointer, e.reason}};
  }
  const Template& t = **loaded;
  // The template parsed, so its text is good JSON (comments allowed).
  const json document = json::parse(*text, nullptr, false, true);
  const Pointers at(t, document);
  const bool stage = Find<Stage>(t, 0) != nullptr;
  if (isStage) *isStage = stage;
  if (stage) CheckStage(t, at, shown, faults);
  CheckCatalogue(t, at, shown, faults);
  return faults;
}

int RunValidate(const std::vector<std::string>& args) {
  RegisterGameComponents();
  std::vector<fs::path> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::error_code ec;
    // As the last word, without a value, it fails this test and is refused below as an unknown
    // argument.
    if (a == "--data-dir" && i + 1 < args.size()) {  // taken like every command's; nothing is stored
      ++i;
      continue;
    }
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "knifeline: unknown validate argument \"%s\" (see --help)\n", a.c_str());
      return 2;
    }
    // All words are checked before the first file is validated, so a bad one ends the run before
    // any fault is printed.
    if (!fs::is_regular_file(a, ec)) {
      std::fprintf(stderr, "knifeline: \"%s\" is not a readable file\n", a.c_str());
      return 2;
    }
    files.emplace_back(a);
  }
  // Noted before the list is filled, because the summary's wording depends on whether files were
  // named.
  const bool all = files.empty();
  if (all) files = AllFiles();
  std::size_t faultCount = 0, stages = 0;
  // A fault inside a file that many others nest is reported once, the first time.
  std::set<std::pair<std::string, std::string>> reported;
  for (const fs::path& file : files) {
    // Starts false for each file, since data files and templates that fail to load never set it.
    bool stage = false;
    const auto faults =
        file.extension() == ".prefab" ? ValidateTemplateFile(file.string(), &stage) : ValidateDataFile(file);
    for (const ContentFault& fault : faults) {
      if (!reported.insert({fault.file, fault.pointer}).second) continue;
      std::printf("%s\n", fault.Line().c_str());
      ++faultCount;
    }
    if (stage) ++stages;
  }
  if (faultCount > 0) {
    std::printf("%zu fault(s) in %zu file(s)\n", faultCount, files.size());
    return 1;
  }
  std::printf("%zu file(s) checked (%zu stage(s)%s): no faults\n", files.size(), stages,
              all ? ", everything under the resource root" : "");
  return 0;
}

}  // namespace knifeline
