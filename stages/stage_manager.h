// StageManager: the catalogue of stage templates, grouped in packs (one per
// league), and the choice of the one stage this scene load plays.
//
// Inside the catalogue the stage counter picks the entry (within the window
// the game controller passes); beyond it the out-type rule replays stages:
// Repeat always plays the first available stage, Mix draws a stage other than
// the one just played and keeps it until the stage is won. The draw survives
// scene reloads in class-wide values and app restarts through the stored key
// "lastLevelNumber" (written by the game controller).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "stages/stage.h"

class StageManager : public platform::Component {
 public:
  enum class OutType { Mix = 0, Repeat = 1 };

  struct StageData {
    int stageNumber = 0;  ///< the stage's number in analytics
    std::string path;     ///< stored path of the template: ".../Resources/<name>.prefab"
    void Reflect(platform::FieldVisitor& v);
  };

  struct StagesPackData {
    std::string name;  ///< used lower-cased in analytics stage names
    std::vector<StageData> stageData;
    void Reflect(platform::FieldVisitor& v);
  };

  // Tuning values.
  OutType outType = OutType::Mix;
  std::vector<StagesPackData> stagesPacks;
  std::vector<platform::Ref<platform::SceneObject>> backgrounds;

  // State of this scene load.
  platform::Ref<Stage> currentStage;
  StageData currentStageData;
  int currentPackID = 0;
  std::vector<StageData> currentStagesPaths;

  // Kept for the life of the process, across scene reloads.
  /// A stage template ("Stages/Classic_4") played at every scene load in
  /// place of the catalogue's choice, for trying one stage; empty: none.
  static inline std::string chosenStage;
  static inline int savedLastLevelPassed = -1;
  static inline int temporalLastLevelPassed = -1;

  std::string_view TypeName() const override { return "StageManager"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Number of stages in all packs together.
  int allStagesCount() const;

  void Initialize(int number, int packID, int maxLevel, std::optional<platform::IVec2> availableStagesRange);
  void InstantiateStage(int number, int packID, int maxLevel, std::optional<platform::IVec2> availableStages);
  /// The pack's entries, or the window (x, y) of them kept inside the pack.
  static std::vector<StageData> GetAvailableStages(const StagesPackData& pack,
                                                   std::optional<platform::IVec2> range);
  /// The index to play beyond the catalogue, by the out-type rule.
  int GetStageOutNumber(int stagesCount);

  /// The catalogue entry of `chosenStage` (its pack becomes the current
  /// one), or an entry for it under the drawn entry's number.
  StageData ChosenEntry(const StageData& drawn);

  /// The template's name in the resource store, cut from a stored path
  /// ("Assets/Resources/Stages/Stage_1.prefab" → "Stages/Stage_1"); empty
  /// when the path does not pass through a Resources folder.
  static std::string TemplateNameFromPath(const std::string& path);

  /// Drops the class-wide values (tests and a fresh game).
  static void ResetClassValues() {
    savedLastLevelPassed = -1;
    temporalLastLevelPassed = -1;
  }
};
