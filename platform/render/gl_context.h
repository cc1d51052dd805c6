// Off-screen GL context: an OpenGL 3.3 core context with no window, through
// EGL on Mesa's surfaceless platform (then the default EGL display), so
// screenshots work on a machine without a display. Software GL is fine
// (LIBGL_ALWAYS_SOFTWARE=1 uses Mesa's llvmpipe).
// Use: auto ctx = CreateOffscreenContext(&error); if (!ctx) ...; (it is current on return)
// Does not: provide a default framebuffer (the GL backend draws to its own).
#pragma once

#include <memory>
#include <string>

namespace platform {

/// A current GL context that lives as long as the returned pointer; nullptr
/// and `error` when none can be made.
std::shared_ptr<void> CreateOffscreenContext(std::string* error);

}  // namespace platform
