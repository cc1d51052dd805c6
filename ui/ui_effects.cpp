#include "ui/ui_effects.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/routine/routine.h"
#include "platform/time/time.h"
#include "platform/haptics/haptics.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "ui/ui_selectable_item.h"

using namespace platform;

namespace {

Routine CountRoutine(Ref<Text> text, int from, int to, float time, std::string endText, std::string startText) {
  float t = 0.0f;
  for (;;) {
    t += time > 0.0f ? Time::deltaTime() / time : 1.0f;
    const float shown = std::lerp(static_cast<float>(from), static_cast<float>(to), std::clamp(t, 0.0f, 1.0f));
    if (Text* label = text.Get()) label->SetText(fmt::format("{}{:.0f}{}", startText, shown, endText));
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

Routine PickRoutine(std::vector<Ref<UISelectableItem>> items, std::function<void()> onComplete, float maxDelay,
                    float perItem, float maxDuration, Ease curve) {
  // The growing wait between two highlights, driven by a tween of its own.
  struct Run {
    float delay = 0.1f;
    bool grown = false;
  };
  auto run = std::make_shared<Run>();
  const float duration = items.size() == 1 ? 0.1f : std::clamp(perItem * static_cast<float>(items.size()), 0.0f,
                                                                maxDuration);
  TweenHandle grow = Tweens::To([run] { return run->delay; }, [run](float v) { run->delay = v; }, maxDelay, duration)
                         .SetEase(curve)
                         .SetUpdate(true)
                         .OnComplete([run] { run->grown = true; });
  for (;;) {
    bool anyAlive = false;
    for (const Ref<UISelectableItem>& item : items) {
      UISelectableItem* tile = item.Get();
      if (!tile) continue;
      anyAlive = true;
      tile->HighlightSlot();
      Haptics::Light();
      co_await WaitRealtime(std::max(run->delay, 0.01f));
    }
    // Nothing left to light: no pass could ever end, so the run ends here.
    if (!anyAlive || run->grown) break;
  }
  grow.Kill();
  if (onComplete) onComplete();
}

}  // namespace

RoutineHandle UIEffects::PlayRandomItemsPickAnimation(Component& owner, std::vector<Ref<UISelectableItem>> items,
                                                      std::function<void()> onComplete, float maxDelay,
                                                      float addDurationPerItem, float maxDuration, Ease curve) {
  const bool anyAlive = std::any_of(items.begin(), items.end(), [](const Ref<UISelectableItem>& i) { return bool(i); });
  if (!anyAlive) {
    if (onComplete) onComplete();
    return {};
  }
  return StartRoutine(owner, PickRoutine(std::move(items), std::move(onComplete), maxDelay, addDurationPerItem,
                                         maxDuration, curve));
}

void UIEffects::TextCounter(Text& text, int from, int to, float time, const std::string& additionalEndText,
                            const std::string& additionalStartText) {
  if (!text.isActiveAndEnabled()) {
    text.SetText(additionalStartText + std::to_string(to) + additionalEndText);
    return;
  }
  StartRoutine(text, CountRoutine(Ref<Text>(&text), from, to, time, additionalEndText, additionalStartText));
}
