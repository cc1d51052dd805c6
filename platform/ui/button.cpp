/*
 * Clicks and code presses share one gate before onClick runs.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace platform
