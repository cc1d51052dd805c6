// UICounter: one counter's badge: icon, background, name and what is left.
//
// A manual counter reads "LVL <count>/<total>"; the time kinds read minutes
// and seconds ("04:09", the minutes of the hour, so an hour or more wraps).
// The label follows the record's ticks until the badge is destroyed.
#pragma once

#include <memory>
#include <string>

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/ui_counter_manager.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class UICounter : public platform::Component {
 public:
  platform::Ref<platform::Image> timerIcon;
  platform::Ref<platform::Image> timerBackground;
  platform::Ref<platform::Text> timerNameText;
  platform::Ref<platform::Text> timerTimeText;
  std::weak_ptr<UICounterManager::CounterData> timerData;  ///< the manager's record

  std::string_view TypeName() const override { return "UICounter"; }
  void Reflect(platform::FieldVisitor& v) override;

  void FillTimer(const std::shared_ptr<UICounterManager::CounterData>& data);

  /// The badge's text for a value of a record of this kind and total.
  static std::string Label(UICounterManager::CountType type, float value, float total);

 protected:
  void OnDestroy() override;

 private:
  void Write(float value);
  platform::EventToken timerFillDelegate{};
};
