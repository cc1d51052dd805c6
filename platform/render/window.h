// Window: the game's SDL window with its GL context, events and frame pacing.
//
// Models: a resizable, high-density aware window, portrait 540×960 by
// default, with an OpenGL 3.3 core context. PumpEvents() reads SDL's events
// once per frame: every raw event goes to the listeners (the input layer adds
// one), focus loss or minimising raises onPause(true) and regaining it
// onPause(false), closing raises onQuit and sets quitRequested(). The app
// wires these to SceneManager::BroadcastApplicationPause/Quit.
// Pacing: with vsync the swap waits for the display; WaitForNextFrame()
// sleeps whatever is left of 1/Time::targetFrameRate() (a cap, not a promise).
// Use:
//   Window window; if (!window.Open({}, &error)) ...;
//   Renderer::UseWindowGL(window, &error);
//   window.AddEventListener([](const SDL_Event& e) { Input::HandleEvent(e); });
//   while (!window.quitRequested()) { window.PumpEvents(); FrameLoop::Tick(); window.WaitForNextFrame(); }
// Sizes: size() is in window units (events, the pointer, cameras), the
// drawable in pixels (larger on high-density screens).
// Without a display (no X11 or Wayland server; SDL would fall back to its
// invisible offscreen or dummy driver) Open() fails and noDisplay() is true,
// so a game never runs where nobody can see it.
// Does not: interpret input, or run without a display (see Renderer::UseOffscreenGL).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/types.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

struct WindowSettings {
  std::string title = "Knifeline";
  IVec2 size{540, 960};
  bool resizable = true;
  bool vsync = true;
};

class Window {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its GL context; false and `error` on failure.
  bool Open(const WindowSettings& settings, std::string* error = nullptr);
  /// True after Open() failed because no real video driver could start.
  bool noDisplay() const { return noDisplay_; }
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  /// Reads all pending events; call once per frame before the frame runs.
  void PumpEvents();
  /// Sleeps out the rest of the frame at Time::targetFrameRate().
  void WaitForNextFrame();

  /// Adds a listener of raw events; returns a token for RemoveEventListener.
  std::uint64_t AddEventListener(EventListener listener);
  void RemoveEventListener(std::uint64_t token);

  std::vector<std::function<void(bool paused)>> onPause;
  std::vector<std::function<void()>> onQuit;
  std::vector<std::function<void(IVec2 logical, IVec2 drawable)>> onResize;
  bool quitRequested() const { return quit_; }
  bool paused() const { return paused_; }

  IVec2 size() const;
  IVec2 drawableSize() const;
  bool MakeCurrent(std::string* error = nullptr);
  void SwapBuffers();
  SDL_Window* handle() const { return window_; }

 private:
  void SetPaused(bool paused);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::pair<std::uint64_t, EventListener>> listeners_;
  std::uint64_t nextToken_ = 1;
  bool quit_ = false;
  bool paused_ = false;
  bool noDisplay_ = false;
  double lastFrameEnd_ = -1.0;
};

}  // namespace platform
