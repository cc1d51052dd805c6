// GL backend: draws FrameData with OpenGL 3.3 core (shaders kept to the
// GLES 3.0 subset), into an off-screen framebuffer that is then shown in the
// window (when there is one) and read back by CaptureFrame.
//
// Use: Renderer::UseOffscreenGL / Renderer::UseWindowGL make one; nothing else
// calls this header. The GL context must be current on this thread.
// Does not: create contexts (gl_context.h and window.h do), or share GL
// objects between two backends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/backend.h"

namespace platform {

struct GLBackendSetup {
  IVec2 drawableSize{540, 960};
  std::function<void()> swapBuffers;  ///< empty: off-screen
  std::shared_ptr<void> context;      ///< kept alive as long as the backend
  int msaaSamples = 4;
};

/// nullptr (and `error`) when GL is unusable (version, shader compile).
std::unique_ptr<RenderBackend> MakeGLBackend(GLBackendSetup setup, std::string* error);

}  // namespace platform
