// UICounterManager: named countdown counters with a badge each, and their
// persistence across scene loads and restarts.
//
// The owners of counters (the boosters) add their records to `timersData`
// before InitializeTimer, which restores the counters that ran at the last
// save. Three kinds: `realtime` counts seconds down while a stage is open,
// `timestamp` does too and also loses the time the game was closed,
// `manual` counts only on ManualCountTimer (one step per counted stage end).
// A running counter shows a badge (UICounter) in `timersLayout`; completing
// it runs its completion action and removes the badge. The time kinds count
// only while `countersEnabled` (from scene start until the stage ends).
// Stored as "UICounters" (ui_counter_store.h), read back within bounds.
// Does not: decide what a counter stands for (its owner's completion does).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/scene/ref.h"
#include "platform/ui/sprite.h"
#include "ui/ui_screen.h"

namespace platform {
class RectTransform;
}
class UICounter;

class UICounterManager : public UIScreen {
 public:
  enum class CountType { realtime = 0, timestamp = 1, manual = 2 };

  struct CounterData {
    bool timerActivated = false;
    std::string timerName;  ///< unique; the key of the stored entry
    std::shared_ptr<const platform::Sprite> timerIcon;
    std::shared_ptr<const platform::Sprite> timerBackground;
    CountType timerCountType = CountType::manual;
    float timeTotal = 0.0f;      ///< seconds, or the count that completes a manual counter
    float timeEstimated = 0.0f;  ///< seconds left, or the count reached (manual)
    std::string timeStamp;       ///< the save time of a restored entry
    platform::Event<float> onTimerTick;
    std::function<void()> onTimerComplete;
    platform::Ref<UICounter> _UITimer;
  };

  /// The time kinds count only while this is set (cleared when a stage ends).
  static inline bool countersEnabled = true;

  platform::Ref<platform::RectTransform> timersLayout;
  /// Makes one badge under the layout (the badge template).
  std::function<UICounter*(platform::RectTransform& layout)> timerPrefab;
  /// The known counters; records stay where they are (callers keep indices).
  std::vector<std::shared_ptr<CounterData>> timersData;
  std::vector<platform::Ref<UICounter>> timers;

  std::string_view TypeName() const override { return "UICounterManager"; }

  /// A fresh, empty list of records (the badges of running ones go too).
  void ClearTimers();
  CounterData& AddTimer(std::string name, CountType type, float total, std::function<void()> onComplete,
                        std::shared_ptr<const platform::Sprite> icon = nullptr,
                        std::shared_ptr<const platform::Sprite> background = nullptr);

  /// Once per scene, after the owners registered their records.
  void InitializeTimer();
  void RunTimer(const std::string& timerName);
  void RunTimer(const std::string& timerName, float timeEstimated);
  void ManualCountTimer(float count, int index);
  void FinishAllActiveTimers();
  void FinishTimer(CounterData& timer);

  CounterData* Find(const std::string& timerName);
  /// What a record has left: seconds, or counts to go for a manual one.
  static float Remaining(const CounterData& data);
  /// The stored "UICounters" text of the running counters at `now`.
  std::string SaveText(double now) const;
  /// Restarts the counters a stored "UICounters" text names, as at `now`.
  void LoadText(const std::string& text, double now);

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void RunTimer(const std::shared_ptr<CounterData>& record);
  void LoadTimer(const std::string& name, float value, const std::string& stamp, double now);
  void ProcessTimers(float deltaTime);

  bool saveHooked_ = false;
};
