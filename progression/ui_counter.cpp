/*
 * Shows one counter record on a badge and keeps the text in step with it. FillTimer binds the
 * badge to a record, after which each tick passes through Write to Label and on to the text. The
 * badge holds the record weakly, so it never keeps a dropped counter alive, and it stops listening
 * when destroyed.
 */
#include "progression/ui_counter.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/scene/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace platform;

void UICounter::Reflect(FieldVisitor& v) {
  Field(v, "timerIcon", timerIcon);
  Field(v, "timerBackground", timerBackground);
  Field(v, "timerNameText", timerNameText);
  Field(v, "timerTimeText", timerTimeText);
}

std::string UICounter::Label(UICounterManager::CountType type, float value, float total) {
  if (type == UICounterManager::CountType::manual) return fmt::format("LVL {:g}/{:g}", value, total);
  // A last tick can fall below zero and then reads 00:00. A value of 3725 seconds reads 02:05.
  const long long seconds = value > 0.0f ? static_cast<long long>(value) : 0;
  return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void UICounter::FillTimer(const std::shared_ptr<UICounterManager::CounterData>& data) {
  // Leaves the former record first, or its ticks would keep overwriting the new one's text.
  if (auto old = timerData.lock()) old->onTimerTick.Remove(timerFillDelegate);
  timerData = data;
  if (timerIcon && data->timerIcon) timerIcon->SetSprite(data->timerIcon);
  if (timerBackground && data->timerBackground) timerBackground->SetSprite(data->timerBackground);
  if (timerNameText) timerNameText->SetText(data->timerName);
  timerFillDelegate = data->onTimerTick.Add(*this, [this](float value) { Write(value); });
  Write(data->timeEstimated);
}

void UICounter::Write(float value) {
  auto data = timerData.lock();
  if (!data || !timerTimeText) return;
  timerTimeText->SetText(Label(data->timerCountType, value, data->timeTotal));
}

void UICounter::OnDestroy() {
  if (auto data = timerData.lock()) data->onTimerTick.Remove(timerFillDelegate);
}
