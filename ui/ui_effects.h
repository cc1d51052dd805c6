// UIEffects: animations of interface elements shared by several screens: a
// counting label and the random-pick highlight run over a row of tiles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/tween/ease.h"

namespace platform {
class Component;
class Text;
}  // namespace platform
class UISelectableItem;

class UIEffects {
 public:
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
};
