// UIXP: the experience bar with ranks: a bar that fills with points, the
// current and the next rank number and a "points/needed" label.
//
// Adding points animates the bar over 1.2 s (game time) with light haptic
// ticks; each time it reaches the rank's threshold the rank goes up, the bar
// restarts from 0 (points beyond the threshold in that frame are dropped)
// and a medium pulse is given. The threshold grows by 300 a rank from 500
// and stops at 5000. When an animation ends onLevelUP carries the rank and
// the points in it.
// Does not: store anything (the screen that shows it keeps the points).
#pragma once

#include "platform/events/event.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

class UIXP : public platform::Component {
 public:
  struct RanksData {
    float RankXP = 0.0f;
    float RankXPBonus = 0.0f;
  };

  int currentRank = 0;
  platform::Event<int, float> onLevelUP;
  platform::Ref<platform::Slider> slider;
  platform::Ref<platform::Text> currentLevelText;
  platform::Ref<platform::Text> nextLevelText;
  platform::Ref<platform::Text> rankXPText;

  std::string_view TypeName() const override { return "UIXP"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Points needed to leave rank `rank`.
  static int Threshold(int rank);

  void Initialize(float myXP, int myRank);
  /// Adds `XP` points with the bar's animation, after `delay` s.
  void SetXP(float XP, float delay);
  /// The points inside the current rank.
  float points() const { return points_; }
  bool animating() const { return static_cast<bool>(routine_); }

 private:
  platform::Routine LevelUP(float AddXP, float delay);
  void ShowRank();
  void ShowPoints();
  float points_ = 0.0f;
  platform::RoutineHandle routine_;
};
