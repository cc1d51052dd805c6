/*
 * Fills a stage with randomly picked props along a spline. GenerateStage only starts a routine;
 * four frame ends later Place filters the spawns, clears the old props, then draws and
 * instantiates the new ones. `stageObjects` links generations: Place fills it and ClearStage
 * destroys what it lists.
 */
#include "environment/dynamic_track.h"

#include <algorithm>

#include "environment/dynamic_track_spline.h"
#include "platform/math/random.h"
#include "platform/routine/routine.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

namespace {

// Splits on commas without trimming: "A, B" gives "A" and " B", and "A,,B" has an empty name in
// the middle. An empty list returns no names, where the loop alone would return one empty name.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  if (list.empty()) return names;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    names.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

}  // namespace

void DynamicTrack::StageSpawn::Reflect(FieldVisitor& v) {
  Field(v, "spawnName", spawnName);
  Field(v, "placement", placement);
  Field(v, "offset", offset);
  Field(v, "prefabs", prefabs);
  Field(v, "disabled", disabled);
}

void DynamicTrack::Reflect(FieldVisitor& v) {
  Field(v, "spline", spline);
  Field(v, "stageSpawns", stageSpawns);
  Field(v, "generateOnStart", generateOnStart);
  Field(v, "bannedSpawns", bannedSpawns);
}

void DynamicTrack::OnStart() {
  if (generateOnStart) GenerateStage(bannedSpawns);
}

TrackSpline* DynamicTrack::Spline() const { return spline ? spline.Get() : GetComponent<TrackSpline>(); }

// The result points into `stageSpawns`, so it is valid only until that vector is changed.
std::vector<const DynamicTrack::StageSpawn*> DynamicTrack::KeptSpawns(const std::string& bannedList) const {
  const std::vector<std::string> banned = SplitNames(bannedList);
  std::vector<const StageSpawn*> kept;
  for (const StageSpawn& spawn : stageSpawns) {
    // One banned template drops the whole spawn, even if its other templates are allowed. The
    // match is exact and against the name of the template's node 0; empty entries never count as a
    // hit.
    const bool hit = std::any_of(spawn.prefabs.begin(), spawn.prefabs.end(), [&](const AssetRef<Template>& p) {
      return p && std::find(banned.begin(), banned.end(), p->NodeName(0)) != banned.end();
    });
    if (!hit) kept.push_back(&spawn);
  }
  return kept;
}

void DynamicTrack::GenerateStage(const std::string& bannedList) {
  StartRoutine(*this, Generation(bannedList));
}

// Takes the list by value because the routine outlives the call that started it; a reference could
// dangle after the first co_await.
Routine DynamicTrack::Generation(std::string bannedList) {
  for (int i = 0; i < 4; ++i) co_await EndOfFrame();
  Place(bannedList);
}

void DynamicTrack::ClearStage() {
  for (const Ref<SceneObject>& placed : stageObjects)
    if (placed) Destroy(placed.Get());
  stageObjects.clear();
}

void DynamicTrack::Place(const std::string& bannedList) {
  bannedSpawns = bannedList;
  const std::vector<const StageSpawn*> kept = KeptSpawns(bannedList);
  ClearStage();
  const TrackSpline* track = Spline();
  for (const StageSpawn* spawn : kept) {
    // The draw comes first, so a disabled spawn still takes its turn of the
    // random sequence and the others keep their picks when it is switched.
    const int pick = Random::Global().Range(0, static_cast<int>(spawn->prefabs.size()));
    // The drawn index is used only past this check, since an empty list has no valid pick. Without
    // a spline nothing is placed, though the old props have already been cleared.
    if (spawn->prefabs.empty() || spawn->disabled || !track) continue;
    const AssetRef<Template>& prefab = spawn->prefabs[static_cast<std::size_t>(pick)];
    if (!prefab) continue;
    SceneObject* placed = Instantiate(prefab, &transform());
    if (!placed) continue;
    placed->transform().SetLocalPosition(track->PointAtDistance(spawn->placement) + spawn->offset);
    // RotationAt takes the curve parameter, not a distance, so the placement is converted first.
    // PointAtDistance above does that conversion itself.
    placed->transform().SetLocalRotation(track->RotationAt(track->DistanceToParameter(spawn->placement)));
    stageObjects.emplace_back(placed);
  }
}
