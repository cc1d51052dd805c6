/*
 * Owns an SDL window and its GL context, turns SDL events into callbacks and paces frames. Open
 * has to succeed before there is anything to draw to; after that a frame pumps events, draws,
 * swaps and waits. PumpEvents hands each event to the raw listeners first, then updates the quit
 * and pause state and runs the matching callbacks. Close releases the context and window, and the
 * destructor calls it too.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/time/time.h"

namespace platform {

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings, std::string* error) {
  auto fail = [&](const char* what) {
    // The error text is read before Close, whose SDL calls could replace it.
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    Close();
    return false;
  };
  noDisplay_ = false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    noDisplay_ = true;  // no video driver at all
    return fail("SDL video");
  }
  // SDL's stand-ins draw nowhere: a window there would be invisible.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy") {
    if (error) *error = "no display found (SDL video driver \"" + driver + "\")";
    noDisplay_ = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // SDL applies these attributes when it creates the window and context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.size.x, settings.size.y, flags);
  if (!window_) return fail("SDL window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail("GL 3.3 core context");
  // Works on the current context, which SDL_GL_CreateContext has just made this one.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  quit_ = false;
  paused_ = false;
  return true;
}

void Window::Close() {
  // The context goes before its window, and both pointers are then cleared so that a second Close
  // does nothing.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

bool Window::MakeCurrent(std::string* error) {
  if (!window_ || !context_ || SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
    if (error) *error = std::string("no current GL context: ") + SDL_GetError();
    return false;
  }
  return true;
}

void Window::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// Gives 0 x 0 while no window is open, as drawableSize does.
IVec2 Window::size() const {
  IVec2 s(0);
  if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

IVec2 Window::drawableSize() const {
  IVec2 s(0);
  if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

std::uint64_t Window::AddEventListener(EventListener listener) {
  listeners_.emplace_back(nextToken_, std::move(listener));
  // Tokens count up from 1 and are not reused, so an old token can't remove a newer listener.
  return nextToken_++;
}

void Window::RemoveEventListener(std::uint64_t token) {
  std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
}

void Window::SetPaused(bool paused) {
  // Minimising can bring both a minimised and a focus-lost event; this check makes the callbacks
  // run once per change.
  if (paused == paused_) return;
  paused_ = paused;
  for (auto& f : onPause) f(paused);
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& [token, listener] : listeners) listener(event);
    if (event.type == SDL_QUIT) {
      // Repeated quit events run onQuit once until Open resets the flag.
      if (!quit_) {
        quit_ = true;
        for (auto& f : onQuit) f();
      }
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          SetPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          for (auto& f : onResize) f(size(), drawableSize());
          break;
        default:
          break;
      }
    }
  }
}

void Window::WaitForNextFrame() {
  const int fps = Time::targetFrameRate();
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // A negative lastFrameEnd_ means no frame has been timed yet, so the first call just notes the
  // time.
  if (fps > 0 && lastFrameEnd_ >= 0.0) {
    const double wait = lastFrameEnd_ + 1.0 / fps - now;
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Stores the planned end, not the actual wake-up, so oversleeping doesn't add up. At 50 fps
    // with the last end at 10.00 and now 10.012, it sleeps 0.008 and stores 10.02. If now is
    // already 10.05, it stores 10.05, so a late frame isn't followed by a rush to catch up.
    lastFrameEnd_ = std::max(lastFrameEnd_ + 1.0 / fps, now);
  } else {
    lastFrameEnd_ = now;
  }
}

}  // namespace platform
