#include "progression/ui_counter_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "core/persistent_keys.h"
#include "core/user.h"
#include "core/utilities.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "progression/ui_counter.h"

using namespace platform;

namespace {

/// A stored number, or nothing when the text is not a finite number.
std::optional<double> ReadNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t to = std::min(text.find(at, from), text.size());
    parts.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

}  // namespace

double UICounterManager::Now() { return clock ? clock() : Utilities::GetTimestamp(); }

void UICounterManager::ClearTimers() {
  for (auto& record : timersData)
    if (record->_UITimer) Destroy(&record->_UITimer->sceneObject());
  timersData.clear();
  timers.clear();
}

UICounterManager::CounterData& UICounterManager::AddTimer(std::string name, CountType type, float total,
                                                          std::function<void()> onComplete,
                                                          std::shared_ptr<const Sprite> icon,
                                                          std::shared_ptr<const Sprite> background) {
  auto record = std::make_shared<CounterData>();
  record->timerName = std::move(name);
  record->timerCountType = type;
  record->timeTotal = total;
  record->onTimerComplete = std::move(onComplete);
  record->timerIcon = std::move(icon);
  record->timerBackground = std::move(background);
  timersData.push_back(record);
  return *record;
}

UICounterManager::CounterData* UICounterManager::Find(const std::string& timerName) {
  for (auto& record : timersData)
    if (record->timerName == timerName) return record.get();
  return nullptr;
}

float UICounterManager::Remaining(const CounterData& data) {
  return data.timerCountType == CountType::manual ? data.timeTotal - data.timeEstimated : data.timeEstimated;
}

void UICounterManager::InitializeTimer() {
  countersEnabled = true;
  LoadText(Prefs::GetString(PersistentKeys::kUICounters, ""), Now());
  if (saveHooked_ || !User::instance) return;
  saveHooked_ = true;
  User::instance->onApplicationSaved.Add(*this, [this] {
    Prefs::SetString(PersistentKeys::kUICounters, SaveText(Now()));
  });
}

void UICounterManager::LoadText(const std::string& text, double now) {
  if (text.empty()) return;
  for (std::string_view entry : Split(text, '/')) {
    if (entry.empty()) continue;
    const std::vector<std::string_view> parts = Split(entry, '+');
    const std::optional<double> value = parts.size() == 3 ? ReadNumber(parts[1]) : std::nullopt;
    if (!value) {
      log::Error("Stored counter \"{}\" is not name+value+time; skipped", entry);
      continue;
    }
    LoadTimer(std::string(parts[0]), static_cast<float>(*value), std::string(parts[2]), now);
  }
}

void UICounterManager::LoadTimer(const std::string& name, float value, const std::string& stamp, double now) {
  std::shared_ptr<CounterData> record;
  for (auto& r : timersData)
    if (r->timerName == name) record = r;
  if (!record) return;  // a counter this game no longer has
  if (record->timerActivated) return;  // named twice: the first entry holds
  record->timeStamp = stamp;
  float left = value;
  if (record->timerCountType == CountType::timestamp) {
    // A save time ahead of now means the clock was set back: nothing has
    // passed that can be told, so the counter just waited.
    const std::optional<double> saved = ReadNumber(stamp);
    const double passed = saved ? now - *saved : 0.0;
    left -= static_cast<float>(std::max(passed, 0.0));
  }
  record->timeEstimated = std::clamp(left, 0.0f, std::max(record->timeTotal, 0.0f));
  RunTimer(record);
  if (record->timerCountType == CountType::manual && record->timeEstimated >= record->timeTotal) FinishTimer(*record);
}

void UICounterManager::RunTimer(const std::string& timerName) {
  for (auto& r : timersData)
    if (r->timerName == timerName) {
      r->timeEstimated = r->timeTotal;
      RunTimer(r);
      return;
    }
}

void UICounterManager::RunTimer(const std::string& timerName, float timeEstimated) {
  for (auto& r : timersData)
    if (r->timerName == timerName) {
      r->timeEstimated = timeEstimated;
      RunTimer(r);
      return;
    }
}

void UICounterManager::RunTimer(const std::shared_ptr<CounterData>& record) {
  // Started again while running: the one badge shows the new value.
  if (record->timerActivated && record->_UITimer) {
    record->onTimerTick.Invoke(record->timeEstimated);
    return;
  }
  record->timerActivated = true;
  RectTransform* layout = timersLayout.Get();
  UICounter* badge = layout && timerPrefab ? timerPrefab(*layout) : nullptr;
  if (!badge) return;
  Transform& t = badge->transform();
  t.SetLocalScale(Vec3(0.0f));
  Tweens::Scale(t, 0.9f, 0.35f).SetEase(Ease::OutBack).SetUpdate(true);
  badge->FillTimer(record);
  record->_UITimer = badge;
  timers.emplace_back(badge);
}

void UICounterManager::OnUpdate() {
  if (countersEnabled) ProcessTimers(static_cast<float>(Time::unscaledDeltaTime()));
}

void UICounterManager::ProcessTimers(float deltaTime) {
  for (std::size_t i = 0; i < timersData.size(); ++i) {
    CounterData& record = *timersData[i];
    if (!record.timerActivated || record.timerCountType == CountType::manual) continue;
    record.timeEstimated -= deltaTime;
    record.onTimerTick.Invoke(record.timeEstimated);
    if (record.timeEstimated <= 0.0f) FinishTimer(record);
  }
}

void UICounterManager::ManualCountTimer(float count, int index) {
  if (index < 0 || index >= static_cast<int>(timersData.size())) return;
  CounterData& record = *timersData[static_cast<std::size_t>(index)];
  if (!record.timerActivated) return;
  record.timeEstimated -= count;
  record.onTimerTick.Invoke(record.timeEstimated);
  if (record.timeEstimated >= record.timeTotal) FinishTimer(record);
}

void UICounterManager::FinishTimer(CounterData& timer) {
  timer.timerActivated = false;
  timer.timeEstimated = 0.0f;
  if (timer.onTimerComplete) timer.onTimerComplete();
  if (UICounter* badge = timer._UITimer.Get()) {
    Tweens::Kill(badge->transform().Id());
    std::erase_if(timers, [badge](const Ref<UICounter>& b) { return b.Get() == badge; });
    Destroy(&badge->sceneObject());
  }
  timer._UITimer = nullptr;
}

void UICounterManager::FinishAllActiveTimers() {
  for (std::size_t i = 0; i < timersData.size(); ++i)
    if (timersData[i]->timerActivated) FinishTimer(*timersData[i]);
}

std::string UICounterManager::SaveText(double now) const {
  std::string text;
  const std::string stamp = Utilities::FormatTimestamp(now);
  for (const auto& record : timersData) {
    if (!record->timerActivated) continue;
    text += fmt::format("{}+{}+{}/", record->timerName, static_cast<long long>(record->timeEstimated), stamp);
  }
  return text;
}

void UICounterManager::OnDestroy() {
  // The badges go with the scene; their records must not point at them.
  for (auto& record : timersData) record->_UITimer = nullptr;
}
