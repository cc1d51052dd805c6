/*
 * Runs the named counters from registration to completion. Owners add records first;
 * InitializeTimer then restores the saved ones and hooks the saving. RunTimer marks a record as
 * running and gives it a badge, which listens to the record's ticks. Time counters are lowered
 * each frame by ProcessTimers and manual ones are moved by ManualCountTimer, and both end in
 * FinishTimer. The records are shared pointers, so references to them stay valid while the list
 * grows.
 */
#include "progression/ui_counter_manager.h"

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
#include "progression/ui_counter_store.h"

using namespace platform;

// Drops the counters without running their completions. Indices and references that callers kept
// are void afterwards.
void UICounterManager::ClearTimers() {
  for (auto& record : timersData)
    if (record->_UITimer) Destroy(&record->_UITimer->sceneObject());
  timersData.clear();
  timers.clear();
}

// The new record is stopped until RunTimer or a restore starts it. Names are not checked for
// duplicates, and Find returns the first match.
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

// A manual counter stores the count reached, so 2 of 5 leaves 3; a time counter already stores
// what is left.
float UICounterManager::Remaining(const CounterData& data) {
  return data.timerCountType == CountType::manual ? data.timeTotal - data.timeEstimated : data.timeEstimated;
}

void UICounterManager::InitializeTimer() {
  countersEnabled = true;
  LoadText(Prefs::GetString(PersistentKeys::kUICounters, ""), Utilities::GetTimestamp());
  // Hooked once, so a second call does not save twice. With no user yet the flag stays false and a
  // later call can still hook.
  if (saveHooked_ || !User::instance) return;
  saveHooked_ = true;
  User::instance->onApplicationSaved.Add(*this, [this] {
    Prefs::SetString(PersistentKeys::kUICounters, SaveText(Utilities::GetTimestamp()));
  });
}

void UICounterManager::LoadText(const std::string& text, double now) {
  for (const StoredCounter& entry : ReadStoredCounters(text)) LoadTimer(entry.name, entry.value, entry.stamp, now);
}

void UICounterManager::LoadTimer(const std::string& name, float value, const std::string& stamp, double now) {
  std::shared_ptr<CounterData> record;
  for (auto& r : timersData)
    if (r->timerName == name) record = r;
  if (!record) return;  // a counter this game no longer has
  if (record->timerActivated) return;  // named twice: the first entry holds
  record->timeStamp = stamp;
  record->timeEstimated =
      RestoredValue(record->timeTotal, value, stamp, now, record->timerCountType == CountType::timestamp);
  RunTimer(record);
  // A time counter restored at zero is finished by the next ProcessTimers. Manual ones are skipped
  // there, so one that is already full has to finish here.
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

// Takes the starting value as given, without holding it within the total. An unknown name does
// nothing.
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
  // With no layout or badge maker the counter still runs, only unseen, and a later start tries
  // again to make the badge.
  if (!badge) return;
  Transform& t = badge->transform();
  t.SetLocalScale(Vec3(0.0f));
  Tweens::Scale(t, 0.9f, 0.35f).SetEase(Ease::OutBack).SetUpdate(true);
  badge->FillTimer(record);
  record->_UITimer = badge;
  timers.emplace_back(badge);
}

void UICounterManager::OnUpdate() {
  // Unscaled time keeps the counters at real speed when the game's time scale changes.
  if (countersEnabled) ProcessTimers(static_cast<float>(Time::unscaledDeltaTime()));
}

void UICounterManager::ProcessTimers(float deltaTime) {
  // Goes by index because a completion may add records, which would invalidate iterators.
  for (std::size_t i = 0; i < timersData.size(); ++i) {
    CounterData& record = *timersData[i];
    if (!record.timerActivated || record.timerCountType == CountType::manual) continue;
    record.timeEstimated -= deltaTime;
    record.onTimerTick.Invoke(record.timeEstimated);
    if (record.timeEstimated <= 0.0f) FinishTimer(record);
  }
}

// The count is subtracted, so a negative one moves a manual counter up: 2 of 5 with -1 becomes 3.
// A bad index or a stopped counter is ignored.
void UICounterManager::ManualCountTimer(float count, int index) {
  if (index < 0 || index >= static_cast<int>(timersData.size())) return;
  CounterData& record = *timersData[static_cast<std::size_t>(index)];
  if (!record.timerActivated) return;
  record.timeEstimated -= count;
  record.onTimerTick.Invoke(record.timeEstimated);
  if (record.timeEstimated >= record.timeTotal) FinishTimer(record);
}

// The record is stopped and zeroed before its completion runs, so a completion that finishes all
// active counters does not finish this one twice. The completion must not clear the list, as the
// record is still used after it.
void UICounterManager::FinishTimer(CounterData& timer) {
  timer.timerActivated = false;
  timer.timeEstimated = 0.0f;
  if (timer.onTimerComplete) timer.onTimerComplete();
  if (UICounter* badge = timer._UITimer.Get()) {
    // The badge may still be growing in, so its tween is ended before the object goes.
    Tweens::Kill(badge->transform().Id());
    std::erase_if(timers, [badge](const Ref<UICounter>& b) { return b.Get() == badge; });
    Destroy(&badge->sceneObject());
  }
  timer._UITimer = nullptr;
}

// Ends the running counters early, with their completions run as if they had run out.
void UICounterManager::FinishAllActiveTimers() {
  for (std::size_t i = 0; i < timersData.size(); ++i)
    if (timersData[i]->timerActivated) FinishTimer(*timersData[i]);
}

std::string UICounterManager::SaveText(double now) const {
  std::string text;
  const std::string stamp = Utilities::FormatTimestamp(now);
  for (const auto& record : timersData) {
    // Stopped counters are left out and so stay stopped after a load.
    if (!record->timerActivated) continue;
    text += WriteStoredCounter(record->timerName, record->timeEstimated, stamp);
  }
  return text;
}

void UICounterManager::OnDestroy() {
  // The badges go with the scene; their records must not point at them.
  for (auto& record : timersData) record->_UITimer = nullptr;
}
