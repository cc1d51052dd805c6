// UIToggles: a row of mutually exclusive toggles (tabs). Each toggle has a
// selected and an unselected look; choosing one shows its selected look,
// every other one's unselected look, and reports the index through OnSwitch.
// The badges of togglesNotifications bob and pulse endlessly.
// Does not: check indices: callers pass one below the arrays' length.
#pragma once

#include <vector>

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

class UIToggles : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> activeToggle;
  std::vector<platform::Ref<platform::SceneObject>> notActiveToggle;
  int current = 0;
  platform::Event<int> OnSwitch;
  std::vector<platform::Ref<platform::RectTransform>> togglesNotifications;

  std::string_view TypeName() const override { return "UIToggles"; }
  void Reflect(platform::FieldVisitor& v) override;

  void SwitchToggle(int index);

 protected:
  void OnStart() override;
};
