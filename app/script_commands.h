// Script commands that need the executable's own facilities (input, screen).
#pragma once

namespace knifeline {

/// Adds `tap X Y` (a tap at pixel X, Y with the origin bottom left),
/// `tap-world NAME` (a tap where the named scene object appears through the
/// main camera) and `screenshot FILE` (the last drawn frame as a PNG) to the
/// script commands, together with every other facility's commands (wait,
/// expect-log, state, quit, click, ad), so that a script can be checked
/// before anything else starts. Idempotent.
void RegisterAppScriptCommands();

}  // namespace knifeline
