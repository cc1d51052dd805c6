#include "app/validate.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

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
#include "environment/bombs_trap.h"
#include "environment/explosion_item.h"
#include "environment/fall_floor_trap.h"
#include "environment/fan_trap.h"
#include "environment/fire_trap.h"
#include "environment/floor_fan_trap.h"
#include "environment/interactable.h"
#include "environment/pendulum_trap.h"
#include "environment/press_trap.h"
#include "environment/spike_trap.h"
#include "environment/trap_activator.h"
#include "environment/trap_trigger.h"
#include "environment/weight_trap.h"
#include "environment/dynamic_objects_editor.h"
#include "environment/dynamic_track.h"
#include "environment/dynamic_track_spline.h"
#include "environment/procedural_generator.h"
#include "environment/replacement_materials.h"
#include "progression/booster.h"
#include "progression/shop_catalogue.h"
#include "progression/upgrade.h"
#include "services/service_settings.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/assets/template_data.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "stages/stage.h"
#include "stages/stage_manager.h"
#include "stages/waypoint.h"
#include "ui/league_emblems.h"

namespace knifeline {
namespace {

using namespace platform;
namespace fs = std::filesystem;
using nlohmann::json;

/// `file` relative to the resource root when it lies inside it.
std::string Shown(const std::string& file) {
  if (file.empty()) return file;
  std::error_code ec;
  const fs::path full = fs::weakly_canonical(fs::path(file), ec);
  const fs::path root = fs::weakly_canonical(fs::path(Resources::Root()), ec);
  const fs::path relative = full.lexically_relative(root);
  if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
  return file;
}

template <typename T>
const T* Find(const Template& t, std::size_t node) {
  for (const Component* c : t.NodeComponents(node))
    if (auto* found = dynamic_cast<const T*>(c)) return found;
  return nullptr;
}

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
    for (std::size_t i = 1; i < t.ObjectCount(); ++i) {
      const int parent = t.NodeParent(static_cast<int>(i));
      pointers_[i] = pointers_[parent];
      if (!plain_[parent]) continue;
      const json* children = documents_[parent]->contains("children") ? &(*documents_[parent])["children"] : nullptr;
      const std::size_t k = counted_[parent]++;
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

/// The node a reference inside the template points at (its object, its
/// transform or one of its components), if it points inside the template.
std::optional<std::size_t> NodeOf(const Template& t, ObjectId id) {
  if (!id) return std::nullopt;
  const auto& nodes = t.impl().nodes;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].objectKey == id || nodes[i].transformKey == id) return i;
    for (const ProtoComponent& c : nodes[i].components)
      if (c.key == id) return i;
  }
  return std::nullopt;
}

/// The working parts a trap kind moves: each named reference must be set.
std::vector<std::pair<const char*, ObjectId>> TrapParts(const Trap& trap) {
  if (auto* k = dynamic_cast<const SpikeTrap*>(&trap)) return {{"spike", k->spike.Id()}};
  if (auto* k = dynamic_cast<const PendulumTrap*>(&trap))
    return {{"ball", k->ball.Id()}, {"mainBlock", k->mainBlock.Id()}, {"directionForce", k->directionForce.Id()}};
  if (auto* k = dynamic_cast<const FanTrap*>(&trap))
    return {{"bodyPropeller", k->bodyPropeller.Id()}, {"propeller", k->propeller.Id()},
            {"triggerTrap", k->triggerTrap.Id()}, {"directionForce", k->directionForce.Id()}};
  if (auto* k = dynamic_cast<const FloorFanTrap*>(&trap))
    return {{"propeller", k->propeller.Id()}, {"triggerTrap", k->triggerTrap.Id()},
            {"directionForce", k->directionForce.Id()}};
  if (auto* k = dynamic_cast<const FireTrap*>(&trap)) return {{"trapTrigger", k->trapTrigger.Id()}};
  if (auto* k = dynamic_cast<const PressTrap*>(&trap))
    return {{"press", k->press.Id()}, {"direction", k->direction.Id()}, {"collider", k->collider.Id()}};
  return {};
}

// Trap buttons and traps: a button needs its renderer, and in a stage a
// parent whose children include a trap; each kind needs its working parts;
// a trap trigger needs its trap and at least one layer that sets it off.
void CheckTraps(const Template& t, const Pointers& at, const std::string& file, bool stage,
                std::vector<ContentFault>& faults) {
  for (std::size_t node = 0; node < t.ObjectCount(); ++node) {
    const auto components = t.NodeComponents(node);
    for (std::size_t c = 0; c < components.size(); ++c) {
      const std::string pointer = fmt::format("{}/components/{}", at[node], c);
      const std::string& name = t.NodeName(node);
      if (auto* button = dynamic_cast<const TrapActivator*>(components[c])) {
        if (!button->button.Id())
          faults.push_back({file, pointer, fmt::format("the trap button '{}' has no button (the renderer that is pressed)", name)});
        if (!stage) continue;
        const auto parent = NodeOf(t, button->parentTraps.Id());
        if (!parent) {
          faults.push_back({file, pointer, fmt::format("the trap button '{}' has no parentTraps (the parent of its traps)", name)});
          continue;
        }
        const auto children = Children(t, *parent);
        const bool owns = std::any_of(children.begin(), children.end(), [&](std::size_t child) {
          return Find<Trap>(t, child) && t.impl().nodes[child].active;
        });
        if (!owns)
          faults.push_back({file, pointer,
                            fmt::format("the trap button '{}' owns no traps: no active child of '{}' carries a trap", name,
                                        t.NodeName(*parent))});
      } else if (auto* trap = dynamic_cast<const Trap*>(components[c])) {
        std::vector<std::string> missing;
        for (const auto& [part, id] : TrapParts(*trap))
          if (!NodeOf(t, id)) missing.emplace_back(part);
        if (!missing.empty())
          faults.push_back({file, pointer, fmt::format("the {} '{}' misses its {}", trap->TypeName(), name,
                                                       fmt::join(missing, ", "))});
        if (auto* floor = dynamic_cast<const FallFloorTrap*>(trap)) {
          const bool missing = std::any_of(floor->platforms.begin(), floor->platforms.end(),
                                           [&](const Ref<Rigidbody>& p) { return !NodeOf(t, p.Id()); });
          if (floor->platforms.empty() || missing)
            faults.push_back({file, pointer, fmt::format("the FallFloorTrap '{}' has no platforms, or one is missing", name)});
        }
      } else if (auto* trigger = dynamic_cast<const TrapTrigger*>(components[c])) {
        if (!NodeOf(t, trigger->currentTrap.Id()))
          faults.push_back({file, pointer, fmt::format("the trap trigger on '{}' has no currentTrap", name)});
        else if (trigger->layerTrigger.value == 0)
          faults.push_back({file, pointer, fmt::format("the trap trigger on '{}' has an empty layerTrigger: nothing sets it off", name)});
      }
    }
  }
}

/// True when `node` lies below `ancestor` in the template.
bool Below(const Template& t, std::size_t node, std::size_t ancestor) {
  for (int p = t.NodeParent(static_cast<int>(node)); p >= 0; p = t.NodeParent(p))
    if (static_cast<std::size_t>(p) == ancestor) return true;
  return false;
}

// Breakable props, coins, trigger volumes, explosives, bomb rows and weights.
// A breakable needs its model, its collider and its pieces; a glass floor its
// support; a coin or a trigger volume a trigger collider (a volume also the
// layers that set it off); an explosive a reach and a push above 0 and an
// effect; a bomb row bombs that are all there, and every bomb under it in its
// list; in a stage, each bomb of a row a row above it; a weight its body and
// a trap trigger that reports to it.
void CheckProps(const Template& t, const Pointers& at, const std::string& file, bool stage,
                std::vector<ContentFault>& faults) {
  auto missing = [&](ObjectId id) { return !NodeOf(t, id); };
  auto hasTrigger = [&](std::size_t node) {
    for (const Component* c : t.NodeComponents(node))
      if (auto* collider = dynamic_cast<const Collider*>(c); collider && collider->isTrigger()) return true;
    return false;
  };
  for (std::size_t node = 0; node < t.ObjectCount(); ++node) {
    const auto components = t.NodeComponents(node);
    for (std::size_t c = 0; c < components.size(); ++c) {
      const std::string pointer = fmt::format("{}/components/{}", at[node], c);
      const std::string& name = t.NodeName(node);
      auto fault = [&](std::string reason) { faults.push_back({file, pointer, std::move(reason)}); };
      if (auto* prop = dynamic_cast<const Interactable*>(components[c])) {
        using Kind = Interactable::InteractableType;
        if (prop->myType == Kind::Destructible) {
          std::vector<std::string> parts;
          if (missing(prop->box.Id())) parts.emplace_back("box");
          if (missing(prop->boxCollider.Id())) parts.emplace_back("boxCollider");
          if (missing(prop->destroyedBox.Id())) parts.emplace_back("destroyedBox");
          if (!parts.empty()) fault(fmt::format("the breakable '{}' misses its {}", name, fmt::join(parts, ", ")));
          const bool lost = std::any_of(prop->destroyedBoxPart.begin(), prop->destroyedBoxPart.end(),
                                        [&](const Ref<Rigidbody>& piece) { return missing(piece.Id()); });
          if (prop->destroyedBoxPart.empty() || lost)
            fault(fmt::format("the breakable '{}' has no pieces in destroyedBoxPart, or one is missing", name));
          if (prop->isGlass && prop->glassHP < 1)
            fault(fmt::format("the glass '{}' has glassHP {}: give it at least 1 hit", name, prop->glassHP));
          if (prop->isGlassFloor && missing(prop->supportRg.Id()))
            fault(fmt::format("the glass floor '{}' has no supportRg (the support that drops away)", name));
        } else {
          if (!hasTrigger(node))
            fault(fmt::format("the {} '{}' has no trigger collider on its object: nothing can touch it",
                              prop->myType == Kind::Coin ? "coin" : "trigger volume", name));
          if (prop->myType == Kind::Trigger && prop->triggerMask.value == 0)
            fault(fmt::format("the trigger volume '{}' has an empty triggerMask: nothing sets it off", name));
        }
      } else if (auto* item = dynamic_cast<const ExplosionItem*>(components[c])) {
        if (!(item->explosionRadius > 0.0f))
          fault(fmt::format("the explosive '{}' has an explosionRadius of {}: its blast reaches nothing", name,
                            item->explosionRadius));
        if (!(item->explosionForce > 0.0f))
          fault(fmt::format("the explosive '{}' has an explosionForce of {}: its blast throws nothing", name,
                            item->explosionForce));
        if (!item->explosionEff) fault(fmt::format("the explosive '{}' has no explosionEff (the effect of its blast)", name));
        if (stage && item->type == ExplosionItem::Type::Trap) {
          bool row = false;
          for (int p = static_cast<int>(node); p >= 0 && !row; p = t.NodeParent(p)) row = Find<BombsTrap>(t, p) != nullptr;
          if (!row) fault(fmt::format("the bomb '{}' is of type Trap but no BombsTrap above it sets it off", name));
        }
      } else if (auto* row = dynamic_cast<const BombsTrap*>(components[c])) {
        const bool lost = std::any_of(row->bombs.begin(), row->bombs.end(),
                                      [&](const Ref<ExplosionItem>& bomb) { return missing(bomb.Id()); });
        if (row->bombs.empty()) fault(fmt::format("the BombsTrap '{}' has no bombs", name));
        else if (lost) fault(fmt::format("the BombsTrap '{}' lists a bomb that is not in the template", name));
        if (row->delayExplosion < 0.0f)
          fault(fmt::format("the BombsTrap '{}' has a negative delayExplosion ({})", name, row->delayExplosion));
        for (std::size_t below = node + 1; below < t.ObjectCount(); ++below) {
          const auto* bomb = Find<ExplosionItem>(t, below);
          if (!bomb || bomb->type != ExplosionItem::Type::Trap || !Below(t, below, node)) continue;
          const bool listed = std::any_of(row->bombs.begin(), row->bombs.end(), [&](const Ref<ExplosionItem>& b) {
            return NodeOf(t, b.Id()) == below;
          });
          if (!listed)
            fault(fmt::format("the bomb '{}' under the BombsTrap '{}' is not in its bombs list", t.NodeName(below), name));
        }
      } else if (auto* weight = dynamic_cast<const WeightTrap*>(components[c])) {
        if (missing(weight->rg.Id())) fault(fmt::format("the WeightTrap '{}' has no rg (the weight's body)", name));
        bool reported = false;
        for (std::size_t other = 0; other < t.ObjectCount() && !reported; ++other)
          for (const Component* oc : t.NodeComponents(other))
            if (auto* trigger = dynamic_cast<const TrapTrigger*>(oc); trigger && NodeOf(t, trigger->currentTrap.Id()) == node)
              reported = true;
        if (!reported)
          fault(fmt::format("no trap trigger reports to the WeightTrap '{}': it would crush nothing", name));
      }
    }
  }
}

// The stage tools' settings a designer can get wrong: they load, but the
// track, the tiles, the spawns or the league colours would not do what the
// stage asks of them.
void CheckStageTools(const Template& t, const Pointers& at, const std::string& file,
                     std::vector<ContentFault>& faults) {
  for (std::size_t node = 0; node < t.ObjectCount(); ++node) {
    const auto components = t.NodeComponents(node);
    const TrackSpline* nodeSpline = nullptr;
    for (const Component* c : components)
      if (auto* s = dynamic_cast<const TrackSpline*>(c)) nodeSpline = s;
    for (std::size_t c = 0; c < components.size(); ++c) {
      const std::string here = fmt::format("{}/components/{}", at[node], c);
      const std::string name = t.NodeName(node);
      if (auto* spline = dynamic_cast<const TrackSpline*>(components[c])) {
        if (spline->points.size() < 2)
          faults.push_back({file, here + "/points",
                            fmt::format("the track '{}' has {} point(s); it needs at least two", name,
                                        spline->points.size())});
      } else if (auto* track = dynamic_cast<const DynamicTrack*>(components[c])) {
        if (!nodeSpline && !track->spline)
          faults.push_back({file, here, fmt::format("the DynamicTrack '{}' has no TrackSpline (set spline, or put one "
                                                    "on its object)", name)});
        const float length = nodeSpline && nodeSpline->points.size() >= 2 ? nodeSpline->Length() : -1.0f;
        for (std::size_t k = 0; k < track->stageSpawns.size(); ++k) {
          const DynamicTrack::StageSpawn& spawn = track->stageSpawns[k];
          const std::string at_spawn = fmt::format("{}/stageSpawns/{}", here, k);
          if (spawn.prefabs.empty())
            faults.push_back({file, at_spawn + "/prefabs",
                              fmt::format("the spawn '{}' has no templates to pick from", spawn.spawnName)});
          if (spawn.placement < 0.0f || (length >= 0.0f && spawn.placement > length + 1e-3f))
            faults.push_back({file, at_spawn + "/placement",
                              fmt::format("the spawn '{}' is placed at {} along a track {:.2f} long; it would stand "
                                          "at the track's end",
                                          spawn.spawnName, spawn.placement, std::max(length, 0.0f))});
        }
      } else if (auto* generator = dynamic_cast<const ProceduralGenerator*>(components[c])) {
        if (generator->tiles.empty())
          faults.push_back({file, here + "/tiles", fmt::format("the ProceduralGenerator '{}' has no tiles to lay", name)});
        for (std::size_t k = 0; k < generator->tiles.size(); ++k) {
          const ProceduralGenerator::Tile& tile = generator->tiles[k];
          if (!tile.prefab)
            faults.push_back({file, fmt::format("{}/tiles/{}/prefab", here, k),
                              fmt::format("tile {} of '{}' has no prefab", k, name)});
          if (!(tile.offset > 0.0f))
            faults.push_back({file, fmt::format("{}/tiles/{}/offset", here, k),
                              fmt::format("tile {} of '{}' has offset {}; a tile must add length (more than 0)", k,
                                          name, tile.offset)});
        }
        if (generator->space < 0.0f)
          faults.push_back({file, here + "/space",
                            fmt::format("the ProceduralGenerator '{}' has space {}; tiles would overlap (0 or more)",
                                        name, generator->space)});
        if (!(generator->layAhead > 0.0f))
          faults.push_back({file, here + "/layAhead",
                            fmt::format("the ProceduralGenerator '{}' has layAhead {}; tiles would be laid under the "
                                        "character's feet or behind it (more than 0)",
                                        name, generator->layAhead)});
      } else if (auto* editor = dynamic_cast<const DynamicObjectsEditor*>(components[c])) {
        for (std::size_t k = 0; k < editor->groups.size(); ++k) {
          const DynamicObjectsEditor::DynamicObjectGroup& group = editor->groups[k];
          const std::string at_group = fmt::format("{}/groups/{}", here, k);
          if (!(group.dynamicLoadDistance > 0.0f))
            faults.push_back({file, at_group + "/dynamicLoadDistance",
                              fmt::format("group {} of '{}' has spawn distance {}; it must be more than 0, or the "
                                          "group never spawns in play",
                                          k, name, group.dynamicLoadDistance)});
          if (!group.prefab)
            faults.push_back({file, at_group + "/prefab", fmt::format("group {} of '{}' has no prefab", k, name)});
          if (group.dynamicPoints.empty())
            faults.push_back({file, at_group + "/dynamicPoints", fmt::format("group {} of '{}' has no points", k, name)});
        }
      } else if (auto* swap = dynamic_cast<const ReplacementMaterials*>(components[c])) {
        const int leagues = static_cast<int>(LeagueEmblems::All().size());
        for (std::size_t k = 0; k < swap->materialObjects.size(); ++k) {
          const ReplacementMaterials::MaterialObject& object = swap->materialObjects[k];
          const std::string at_object = fmt::format("{}/materialObjects/{}", here, k);
          if (object.numMaterial < 0)
            faults.push_back({file, at_object + "/numMaterial",
                              fmt::format("material object {} of '{}' names slot {}; slots count from 0", k, name,
                                          object.numMaterial)});
          if (object.mesh.empty())
            faults.push_back({file, at_object + "/mesh",
                              fmt::format("material object {} of '{}' lists no renderers", k, name)});
          bool any = false;
          for (int league = 0; league < 6; ++league) {
            if (!object.locationMaterials.ForLeague(league)) continue;
            any = true;
            if (league >= leagues)
              faults.push_back({file, at_object + "/locationMaterials",
                                fmt::format("material object {} of '{}' has a material for league {}, which never "
                                            "comes: the game has {} leagues (0 to {})",
                                            k, name, league, leagues, leagues - 1)});
          }
          if (!any)
            faults.push_back({file, at_object + "/locationMaterials",
                              fmt::format("material object {} of '{}' has no material for any league", k, name)});
        }
      }
    }
  }
}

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
  void (*check)(const void* asset, const std::string& file, std::vector<ContentFault>& faults) = nullptr;
};
template <typename T>
Result<std::shared_ptr<const void>> LoadAs(const std::string& path) {
  return Resources::LoadUntyped(AssetKindOf<T>(), path);
}
constexpr DataKind kDataKinds[] = {
    {".mat", LoadAs<Material>},
    {".mesh", LoadAs<Mesh>},
    {".asset", LoadAs<HyperCasual::Core::Settings>, CheckTuning},
    {".shop", LoadAs<ShopCatalogue>},
    {".upgrades", LoadAs<UpgradeList>},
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
  std::sort(files.begin(), files.end());
  return files;
}

/// The faults of a material, mesh or tuning file under the resource root.
std::vector<ContentFault> ValidateDataFile(const fs::path& file) {
  const std::string shown = Shown(file.string());
  for (const DataKind& kind : kDataKinds) {
    if (file.extension() != kind.extension) continue;
    const std::string path = fs::path(shown).replace_extension().generic_string();
    auto loaded = kind.load(path);
    if (loaded) {
      std::vector<ContentFault> faults;
      if (kind.check) kind.check(loaded->get(), shown, faults);
      return faults;
    }
    const Error& e = loaded.error();
    return {{e.file.empty() ? shown : Shown(e.file), e.pointer, e.reason}};
  }
  return {};
}

}  // namespace

std::string ContentFault::Line() const {
  std::string line = file;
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
  CheckTraps(t, at, shown, stage, faults);
  CheckProps(t, at, shown, stage, faults);
  CheckStageTools(t, at, shown, faults);
  return faults;
}

int RunValidate(const std::vector<std::string>& args) {
  RegisterGameComponents();
  std::vector<fs::path> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::error_code ec;
    if (a == "--data-dir" && i + 1 < args.size()) {  // taken like every command's; nothing is stored
      ++i;
      continue;
    }
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "knifeline: unknown validate argument \"%s\" (see --help)\n", a.c_str());
      return 2;
    }
    if (!fs::is_regular_file(a, ec)) {
      std::fprintf(stderr, "knifeline: \"%s\" is not a readable file\n", a.c_str());
      return 2;
    }
    files.emplace_back(a);
  }
  const bool all = files.empty();
  if (all) files = AllFiles();
  std::size_t faultCount = 0, stages = 0;
  // A fault inside a file that many others nest is reported once, the first time.
  std::set<std::pair<std::string, std::string>> reported;
  for (const fs::path& file : files) {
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
