// UIScreen: base of the full-screen interface modules, with a fading show
// and hide. Show on a visible screen and Hide on a hidden one change nothing.
#pragma once

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class CanvasGroup;
}
class UIManager;

class UIScreen : public platform::Component {
 public:
  platform::Ref<platform::CanvasGroup> canvas;
  platform::Event<> onScreenClose;

  /// The interface root of the running game.
  ::UIManager* manager() const;

  virtual void Show();
  virtual void Hide();
  virtual void Reset() {}

  void Reflect(platform::FieldVisitor& v) override;
};
