// Script commands of the interface.
//
//   click NAME   presses and releases the interface element whose scene
//                object is called NAME, as a finger would: an injected press
//                at the element's screen centre, released the next frame, so
//                the event system decides who gets it (canvas groups that
//                block, elements on top); the line is done the frame after
//                the release. Fails when no active element has that name.
// Use: RegisterUiScriptCommands() once at start-up, before scripts are parsed.
// Does not: type text or drag.
#pragma once

#include <optional>
#include <string_view>

#include "platform/math/types.h"

namespace platform {

/// Installs `click`. Idempotent.
void RegisterUiScriptCommands();

/// Screen pixels of the centre of the active element named `name` (searched
/// in canvas order, topmost first), if there is one.
std::optional<Vec2> FindUiElementScreenCentre(std::string_view name);

}  // namespace platform
