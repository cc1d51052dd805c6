// Button: a Selectable that reports clicks.
//
// Models: onClick runs when the pointer goes down and up over the button
// while it is interactable (and no scroll view took the drag over).
// Use: button.onClick.Add([this] { ExitShop(); });
//      button.Press();  // as a click would, for code and scripts
// Does not: repeat while held, or report long presses.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/events/event.h"

namespace platform {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  /// Runs onClick when interactable.
  void Press();
};

}  // namespace platform
