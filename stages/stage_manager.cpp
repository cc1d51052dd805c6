/*
 * Turns a stage counter into one cloned stage template: the pack is cut to the allowed window, a
 * counter at or beyond maxLevel is exchanged for a replay index, and the entry's stored path
 * becomes the resource name to load. A bad pack, an empty window, an unusable path or a failed
 * load returns early and leaves currentStage and currentStageData untouched. The replay draw and
 * the last index played are class-wide, so they outlast the component.
 */
#include "stages/stage_manager.h"

#include <algorithm>
#include <cmath>

#include "core/utilities.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"

using namespace platform;

KNIFELINE_ENUM_NAMES(StageManager::OutType, "Mix", "Repeat")

void StageManager::StageData::Reflect(FieldVisitor& v) {
  Field(v, "stageNumber", stageNumber);
  Field(v, "path", path);
}

void StageManager::StagesPackData::Reflect(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "stageData", stageData);
}

void StageManager::Reflect(FieldVisitor& v) {
  Field(v, "outType", outType);
  Field(v, "stagesPacks", stagesPacks);
  Field(v, "backgrounds", backgrounds);
}

int StageManager::allStagesCount() const {
  int count = 0;
  for (const auto& pack : stagesPacks) count += static_cast<int>(pack.stageData.size());
  return count;
}

void StageManager::Initialize(int number, int packID, int maxLevel, std::optional<IVec2> availableStagesRange) {
  InstantiateStage(number, packID, maxLevel, availableStagesRange);
}

std::vector<StageManager::StageData> StageManager::GetAvailableStages(const StagesPackData& pack,
                                                                      std::optional<IVec2> range) {
  if (!range) return pack.stageData;
  // The end of the range is exclusive, and a window that overruns the pack slides back instead of
  // shrinking: with 10 stages, (8, 12) has width 4, so start becomes 6 and entries 6 to 9 are
  // returned. A reversed range gives an empty list.
  const int length = static_cast<int>(pack.stageData.size());
  const int width = range->y - range->x;
  const int count = std::clamp(width, 0, length);
  const int start = std::clamp(range->x, 0, std::clamp(length - width, 0, length));
  return {pack.stageData.begin() + start, pack.stageData.begin() + start + count};
}

int StageManager::GetStageOutNumber(int stagesCount) {
  if (outType == OutType::Repeat) return 0;
  // -1 means nothing is drawn yet. A kept draw is returned without regard to stagesCount;
  // InstantiateStage wraps it into the list.
  if (savedLastLevelPassed != -1) return savedLastLevelPassed;
  std::vector<int> candidates;
  for (int i = 0; i < stagesCount; ++i)
    if (i != temporalLastLevelPassed) candidates.push_back(i);
  // With one stage that was also the last one played there is nothing else
  // to draw: play it again.
  if (candidates.empty()) candidates.push_back(std::max(0, std::min(temporalLastLevelPassed, stagesCount - 1)));
  Utilities::Shuffle(candidates);
  savedLastLevelPassed = candidates.front();
  return savedLastLevelPassed;
}

std::string StageManager::TemplateNameFromPath(const std::string& path) {
  const auto at = path.find("Resources");
  if (at == std::string::npos) return {};
  std::string name = path.substr(at);
  for (const std::string_view cut : {std::string_view("Resources/"), std::string_view(".prefab")}) {
    // Searches again after each cut, so every occurrence goes, not just the first.
    for (auto pos = name.find(cut); pos != std::string::npos; pos = name.find(cut)) name.erase(pos, cut.size());
  }
  // A path that ends at the folder has no slash to cut and would otherwise yield the folder's own
  // name.
  return name == "Resources" ? std::string() : name;
}

StageManager::StageData StageManager::ChosenEntry(const StageData& drawn) {
  // The chosen stage keeps its catalogue number and pack when it has one;
  // a stage not yet in the catalogue plays under the drawn entry's number.
  for (std::size_t p = 0; p < stagesPacks.size(); ++p)
    for (const StageData& candidate : stagesPacks[p].stageData)
      if (TemplateNameFromPath(candidate.path) == chosenStage) {
        // The search covers all packs, so the match may lie outside the pack and window that were
        // asked for.
        currentPackID = static_cast<int>(p);
        return candidate;
      }
  // Built in the stored form so that TemplateNameFromPath gives chosenStage back.
  return {drawn.stageNumber, "Assets/Resources/" + chosenStage + ".prefab"};
}

void StageManager::InstantiateStage(int number, int packID, int maxLevel, std::optional<IVec2> availableStages) {
  // The stage of the scene before (and whatever else it alone used) is gone:
  // let its stored data go before the next stage is read.
  Resources::UnloadUnusedAssets();
  currentPackID = packID;
  if (packID < 0 || packID >= static_cast<int>(stagesPacks.size())) {
    log::Error("Stage pack {} does not exist (the catalogue has {} packs)", packID, stagesPacks.size());
    return;
  }
  currentStagesPaths = GetAvailableStages(stagesPacks[static_cast<std::size_t>(packID)], availableStages);
  const int available = static_cast<int>(currentStagesPaths.size());
  if (available == 0) {
    log::Error("Stage pack \"{}\" has no stages to play", stagesPacks[static_cast<std::size_t>(packID)].name);
    return;
  }
  if (number >= maxLevel) number = GetStageOutNumber(available);

  // The counter can exceed the window while still below maxLevel, so it wraps: with 5 stages, 7
  // plays index 2 and -1 plays index 4.
  float wrapped = std::fmod(static_cast<float>(number), static_cast<float>(available));
  if (wrapped < 0.0f) wrapped += static_cast<float>(available);
  const int index = std::clamp(static_cast<int>(wrapped), 0, available - 1);
  // Recorded before chosenStage can replace the entry, so the next Mix draw avoids the catalogue
  // index, not the chosen template.
  temporalLastLevelPassed = index;

  StageData entry = currentStagesPaths[static_cast<std::size_t>(index)];
  if (!chosenStage.empty()) entry = ChosenEntry(entry);
  const std::string name = TemplateNameFromPath(entry.path);
  if (name.empty()) {
    log::Error("Stage path \"{}\" does not lie in a Resources folder; no stage to play", entry.path);
    return;
  }
  auto loaded = Resources::Load<Template>(name);
  if (!loaded) return;  // the loader has logged why
  SceneObject* clone = Instantiate(*loaded);
  if (!clone) return;
  // The clone is named by the last part of the path: "Stages/Classic_4" becomes "Classic_4".
  const auto slash = name.find_last_of('/');
  clone->SetName(slash == std::string::npos ? name : name.substr(slash + 1));
  currentStage = clone->GetComponent<Stage>();
  if (!currentStage) log::Error("Stage template \"{}\" has no Stage component on its root", name);
  currentStageData = entry;
}
