// DynamicTrack: dresses a stage with props placed along a TrackSpline.
//
// Each stage spawn names a distance along the track, an offset and a few
// templates; a generation picks one template per spawn at random and places
// it as a child of the track at that distance, turned along the track. A
// banned list (template names, comma-separated) drops every spawn that
// could pick one of them, so a stage can leave out props it does not want.
// GenerateStage waits four frames before it places anything (the stage has
// settled by then) and clears the props of the last generation first.
// With `generateOnStart` the track generates itself at start with
// `bannedSpawns` as the banned list; otherwise a tool calls GenerateStage.
// The spline is `spline`, or the TrackSpline on the track's own object.
// Use in a stage file:
//   {"name": "Lamps", "components": [
//     {"type": "TrackSpline", "points": [[-5, 0, 0], [-6, 0, 20], [-5, 0, 40]]},
//     {"type": "DynamicTrack", "generateOnStart": true, "stageSpawns": [
//       {"spawnName": "lamp", "placement": 10, "prefabs": ["Props/Classic/Pillar"]}]}]}
// Does not: keep props apart from each other, or regenerate when the spline
// changes.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/template.h"
#include "platform/math/types.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class TrackSpline;

class DynamicTrack : public platform::Component {
 public:
  struct StageSpawn {
    std::string spawnName;  ///< a label for the designer
    float placement = 0.0f;  ///< distance along the spline
    platform::Vec3 offset{0.0f};  ///< added to the spline point, track space
    std::vector<platform::AssetRef<platform::Template>> prefabs;  ///< one is picked; an empty entry places nothing
    bool disabled = false;
    void Reflect(platform::FieldVisitor& v);
  };

  // Tuning values.
  platform::Ref<TrackSpline> spline;
  std::vector<StageSpawn> stageSpawns;
  /// Generate at start, banning `bannedSpawns`.
  bool generateOnStart = false;

  // State.
  /// The banned template names of the last generation, comma-separated.
  std::string bannedSpawns;
  /// The props placed by the last generation.
  std::vector<platform::Ref<platform::SceneObject>> stageObjects;

  /// Starts a generation: four frames on, the old props go and new ones are
  /// placed, leaving out every spawn that could pick a banned template.
  void GenerateStage(const std::string& bannedList);
  /// Removes the placed props (at the end of the frame).
  void ClearStage();
  /// The spawns a generation keeps under `bannedList`, in order.
  std::vector<const StageSpawn*> KeptSpawns(const std::string& bannedList) const;

  std::string_view TypeName() const override { return "DynamicTrack"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;

 private:
  TrackSpline* Spline() const;
  platform::Routine Generation(std::string bannedList);
  void Place(const std::string& bannedList);
};
