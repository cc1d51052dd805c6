// UILeaguesProgress: the league bar of the start menu, and the league
// arithmetic the rest of the game reads.
//
// Stages are grouped into leagues whose lengths come from stagesInLeague; the
// last length repeats for every later league. The bar shows one point per
// stage of the current league (the current one blinking), key markers after
// 5, 10 and 14 stages, the emblems of the current and next league, and the
// caption "LEVEL " + stage number. The league index wraps around the emblems
// and selects the stage pack.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Image;
class LayoutGroup;
class RectTransform;
struct Sprite;
class Text;
}  // namespace platform

class UILeaguesProgress : public platform::Component {
 public:
  /// The league arithmetic of one stage index, without touching the bar.
  struct LeaguePosition {
    int league = 0;            ///< leagues passed, before wrapping
    int level = 1;             ///< 1-based position in the league
    int stagesInThisLeague = 0;
  };
  static LeaguePosition Locate(const std::vector<int>& stagesInLeague, int currentLevel);

  // Scene values.
  std::vector<platform::Ref<platform::Image>> levelsPointsFill;
  std::vector<platform::Ref<platform::Image>> keysDone;
  std::vector<platform::Ref<platform::RectTransform>> labels;
  platform::Ref<platform::Text> levelText;
  platform::Ref<platform::RectTransform> layout;
  std::vector<int> stagesInLeague;
  std::shared_ptr<const platform::Sprite> currentSprite;
  std::shared_ptr<const platform::Sprite> completeSprite;
  platform::Ref<platform::Image> currentSkin;
  platform::Ref<platform::Image> nextSkin;
  std::vector<std::shared_ptr<const platform::Sprite>> stageSkins;

  int loops = 0;
  int league = 0;
  int level = 1;
  platform::Ref<platform::Image> currentLevelImage;

  std::string_view TypeName() const override { return "UILeaguesProgress"; }
  void Reflect(platform::FieldVisitor& v) override;

  const std::vector<int>& LevelNumbersInCurrentLeague() const { return levelNumbers_; }

  void InitializeUI(int currentLevel);
  void CalculateLeagues(int currentLevel);
  /// A copy of label `labelID` above the point of 1-based position `level`.
  void ShowLabelAt(int labelID, int level);
  void ProgressTo();
  int GetLevelInLeague(int level) const;
  /// The league positions (1-based) whose win earns a key towards the chest
  /// room: the 5th, 10th and 14th stage, where the bar shows its key markers.
  static bool IsKeyPoint(int levelInLeague);

 private:
  platform::RectTransform* HolderOf(int point) const;
  /// The point's endless blink towards alpha 1, from `fromAlpha` or else
  /// from the alpha it has.
  void Blink(int point, float seconds, bool inOutSine, std::optional<float> fromAlpha);
  std::vector<int> levelNumbers_;
};
