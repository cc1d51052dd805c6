// UIEffects: animations of interface elements shared by several screens:
// coins flying across the interface into a counter, one flying icon, a
// counting label and the random-pick highlight run over a row of tiles.
//
// One instance lives on the interface root (UIEffects::instance); the flying
// coins are clones of its `UICoin` template made under its own object and
// reused once they have landed. The flights count unscaled time.
// Does not: change a balance (callers credit it and refresh the label).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"

#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/tween/ease.h"

namespace platform {
class RectTransform;
class SceneObject;
class Text;
struct Sprite;
}  // namespace platform
class UISelectableItem;

class UIEffects : public platform::Component {
 public:
  static inline platform::Ref<UIEffects> instance;
  /// A coin icon with an image (kept inactive).
  platform::Ref<platform::SceneObject> UICoin;

  std::string_view TypeName() const override { return "UIEffects"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Coins shown for a reward of `coinsCount`: up to 9 as they are, then
  /// 10, 15 or 25 (from 10, 40 and 500).
  static int ShownCoins(int coinsCount);

  /// Flies ShownCoins(coinsCount) coins from the centre of `startRect` to the
  /// centre of `endRect` over `duration` s, through a point `midPoint` of the
  /// way (scattered, plus `middleOffset`), each started within `startOffset`
  /// of the start, turning to `manualRotation` degrees (a random turn when
  /// 0); `endRect` is punched as they arrive. Nothing at all for 0 coins.
  void FlyCoins(platform::RectTransform& startRect, platform::RectTransform& endRect, int coinsCount,
                float duration, std::shared_ptr<const platform::Sprite> customSprite, float midPoint,
                std::optional<platform::Vec3> middleOffset, float startOffset, float manualRotation);
  /// One icon of `sprite`, 50 × 50, from `startPos` (in this object's space)
  /// to `endRect`.
  void FlyObject(platform::RectTransform& endRect, float duration, std::shared_ptr<const platform::Sprite> sprite,
                 platform::Vec2 startPos, float manualRotation);
  /// The place in this object's space over the centre of `rect`.
  platform::Vec2 PositionOf(const platform::RectTransform& rect) const;

  /// Counts a label from `from` to `to` over `time` seconds of frame time,
  /// showing start text + the whole number + end text; ends showing `to`.
  static void TextCounter(platform::Text& text, int from, int to, float time, const std::string& additionalEndText = "",
                          const std::string& additionalStartText = "");

  /// The random-pick highlight run, on `owner`'s routines and unscaled time:
  /// the items light up one after the other, over and over, while the wait
  /// between two of them grows from 0.1 s to `maxDelay` (over
  /// clamp(addDurationPerItem × count, 0, maxDuration) s, eased by `curve`;
  /// 0.1 s for a single item). The run stops at the end of the pass in which
  /// the wait has grown fully, so it always ends on the last item: callers
  /// put the chosen one last. With no item (or none left alive) `onComplete`
  /// runs at once.
  static platform::RoutineHandle PlayRandomItemsPickAnimation(
      platform::Component& owner, std::vector<platform::Ref<UISelectableItem>> animatedItems,
      std::function<void()> onComplete, float pickAnimationMaxDelay, float addDurationPerItem,
      float pickAnimationMaxDuration, platform::Ease curve);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  platform::RectTransform* TakeCoin();
  void LaunchCoin(platform::RectTransform& coin, platform::Vec2 start, platform::Vec2 middle, platform::Vec2 end,
                  float duration, float manualRotation, float delay);
};
