#include "ui/ui_effects.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/routine/routine.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"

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

}  // namespace

void UIEffects::TextCounter(Text& text, int from, int to, float time, const std::string& additionalEndText,
                            const std::string& additionalStartText) {
  if (!text.isActiveAndEnabled()) {
    text.SetText(additionalStartText + std::to_string(to) + additionalEndText);
    return;
  }
  StartRoutine(text, CountRoutine(Ref<Text>(&text), from, to, time, additionalEndText, additionalStartText));
}
