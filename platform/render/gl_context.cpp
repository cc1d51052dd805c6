/*
 * Opens an EGL display, makes a desktop GL context on it and binds it to the calling thread with
 * no surface. CreateOffscreenContext fills an EglContext step by step and hands it out as an
 * opaque shared pointer, so a failed step and the final release both unwind through the same
 * destructor. That destructor therefore has to cope with a half-filled struct.
 */
#include "platform/render/gl_context.h"

#include <epoxy/egl.h>

#include <fmt/format.h>

namespace platform {
namespace {

struct EglContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  // Unbinds before destroying, because EGL only defers the destruction of a context that is still
  // current.
  ~EglContext() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
  }
};

EGLDisplay OpenDisplay() {
  // Asking without a display lists the client extensions; an EGL that has none to report returns
  // null, which must not reach the string constructor.
  const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  const std::string extensions = ext ? ext : "";
  if (extensions.find("EGL_MESA_platform_surfaceless") != std::string::npos) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (d != EGL_NO_DISPLAY) return d;
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::shared_ptr<void> CreateOffscreenContext(std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<void> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  auto ctx = std::make_shared<EglContext>();
  ctx->display = OpenDisplay();
  if (ctx->display == EGL_NO_DISPLAY) return fail("no EGL display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(ctx->display, &major, &minor)) {
    // Forgetting the display stops the destructor from terminating one that was never initialised.
    ctx->display = EGL_NO_DISPLAY;
    return fail(fmt::format("eglInitialize failed (0x{:x})", eglGetError()));
  }
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL has no desktop OpenGL");
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(ctx->display, configAttribs, &config, 1, &count);
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // When no config matches, the context is requested without one, which suits a context that never
  // gets an EGL surface.
  ctx->context = eglCreateContext(ctx->display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
  if (ctx->context == EGL_NO_CONTEXT) return fail(fmt::format("no GL 3.3 core context (0x{:x})", eglGetError()));
  if (!eglMakeCurrent(ctx->display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx->context))
    return fail(fmt::format("eglMakeCurrent failed (0x{:x})", eglGetError()));
  return ctx;
}

}  // namespace platform
