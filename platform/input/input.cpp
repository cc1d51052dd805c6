/*
 * Turns mouse, finger and injected input into one pointer's readings per frame. The event handlers
 * change ownership and the set of fingers at once, then queue what happened; BeginFrame later
 * drains that queue into the readings the getters return. Ownership therefore runs ahead of what
 * the game sees. All of it lives in the single state behind S(), whose first use also registers
 * the frame and reset hooks.
 */
#include "platform/input/input.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <cstdint>
#include <deque>
#include <set>

#include "platform/time/frame_loop.h"

namespace platform {
namespace {

// Who holds the pointer: nobody, the mouse, or a finger (SDL's id).
enum class Owner { None, Mouse, Finger };
// Injected input is a finger with an id no device uses.
constexpr std::int64_t kInjectedFinger = -42;

struct PointerEvent {
  enum Kind { Press, Release, Move, Touches } kind;
  Vec2 position{0.0f};
  int touches = 0;  // fingers down once this event has happened
};

struct InputState {
  // Readings of the current frame.
  bool down = false;
  bool held = false;
  bool up = false;
  Vec2 position{0.0f};
  int touches = 0;

  // Events since the last frame, and the state they lead to.
  std::deque<PointerEvent> pending;
  // Ownership as of the newest queued event, not of the current frame: after a press and release
  // between two frames it is None again while held has yet to become true.
  Owner owner = Owner::None;
  std::int64_t ownerFinger = 0;
  // A set, so a repeated down or up for the same id is noticed and cannot skew the count.
  std::set<std::int64_t> fingers;
  Vec2 injectedAt{0.0f};  // where the injected finger last was
  IVec2 screen{540, 960};
  bool hooked = false;
};

// Declared early because BeginFrame and S() refer to each other: S() registers BeginFrame as a
// hook.
InputState& S();

// Frame edges: apply the events received since the last frame, one press or
// release per frame at most; later ones stay queued for the next frame.
void BeginFrame() {
  InputState& s = S();
  s.down = s.up = false;
  bool transitioned = false;
  while (!s.pending.empty()) {
    const PointerEvent& e = s.pending.front();
    const bool transition = e.kind == PointerEvent::Press || e.kind == PointerEvent::Release;
    // With Press, Move, Release, Move queued, this frame takes the first two and the next frame
    // takes the rest.
    if (transition && transitioned) break;
    transitioned = transitioned || transition;
    // A Touches event carries the position of a finger that does not own the pointer, so only its
    // count is used.
    if (e.kind != PointerEvent::Touches) s.position = e.position;
    if (e.kind == PointerEvent::Press) s.down = s.held = true;
    if (e.kind == PointerEvent::Release) {
      s.up = true;
      s.held = false;
    }
    // The count comes from the event, not from the live set: when a finger tap's press is applied,
    // the finger may already have left the set, yet this frame must read 1.
    s.touches = e.touches;
    s.pending.pop_front();
  }
}

InputState& S() {
  static InputState state;
  if (!state.hooked) {
    // Set before registering, so a nested call to S() would not add the hooks twice.
    state.hooked = true;
    FrameLoop::AddHook(FramePhase::Input, BeginFrame, -100);
    FrameLoop::AddResetHook([] { Input::Reset(); });
  }
  return state;
}

// Callers update the finger set first, because the count stored in the event is taken from it
// here.
void Queue(PointerEvent::Kind kind, Vec2 position) {
  InputState& s = S();
  s.pending.push_back({kind, position, static_cast<int>(s.fingers.size())});
}

// Finger 7 down on a free pointer queues Press with 1 touch, then finger 8 queues Touches with 2.
// If 7 lifts, Release carries 1 and nobody owns the pointer; finger 8 does not inherit it and its
// moves are ignored.
void FingerDown(std::int64_t finger, Vec2 position) {
  InputState& s = S();
  if (!s.fingers.insert(finger).second) return;
  if (s.owner == Owner::None) {
    s.owner = Owner::Finger;
    s.ownerFinger = finger;
    Queue(PointerEvent::Press, position);
  } else {
    Queue(PointerEvent::Touches, position);
  }
}

void FingerUp(std::int64_t finger, Vec2 position) {
  InputState& s = S();
  // An up for an id not in the set is dropped, for instance when Reset() ran while the finger was
  // down.
  if (s.fingers.erase(finger) == 0) return;
  if (s.owner == Owner::Finger && s.ownerFinger == finger) {
    s.owner = Owner::None;
    Queue(PointerEvent::Release, position);
  } else {
    Queue(PointerEvent::Touches, position);
  }
}

void FingerMove(std::int64_t finger, Vec2 position) {
  InputState& s = S();
  const bool owns = s.owner == Owner::Finger && s.ownerFinger == finger;
  // The second case lets a script move a free pointer, as a mouse does with no button down.
  if (owns || (s.owner == Owner::None && finger == kInjectedFinger))
    Queue(PointerEvent::Move, position);
}

// SDL counts rows from the top; the top row becomes height - 1.
Vec2 FromMouse(int x, int y) {
  // At height 960, row 0 becomes 959 and row 959 becomes 0.
  return {static_cast<float>(x), static_cast<float>(S().screen.y - 1 - y)};
}

// Finger coordinates are 0..1 across the window, top-down.
Vec2 FromFinger(float x, float y) {
  const IVec2 screen = S().screen;
  // On a 540 x 960 screen, (0.5, 0.25) becomes (270, 720).
  return {x * static_cast<float>(screen.x), (1.0f - y) * static_cast<float>(screen.y)};
}

}  // namespace

bool Input::pointerDown() { return S().down; }
bool Input::pointerHeld() { return S().held; }
bool Input::pointerUp() { return S().up; }
Vec2 Input::pointerPosition() { return S().position; }
int Input::touchCount() { return S().touches; }

void Input::SetScreenSize(int width, int height) {
  // A size with a zero or negative side is ignored and the last usable one stays.
  if (width > 0 && height > 0) S().screen = {width, height};
}
IVec2 Input::screenSize() { return S().screen; }

void Input::HandleEvent(const SDL_Event& event, int windowHeight) {
  // The height is stored, so it also applies to later events; the width stays as it was.
  SetScreenSize(S().screen.x, windowHeight);
  HandleEvent(event);
}

void Input::HandleEvent(const SDL_Event& event) {
  InputState& s = S();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      const bool press = event.type == SDL_MOUSEBUTTONDOWN;
      // A press needs a free pointer and a release needs the mouse to own it. A click begun while
      // a finger owns the pointer is thus dropped whole, even if the finger lifts before the
      // button does.
      if (s.owner != (press ? Owner::None : Owner::Mouse)) break;
      s.owner = press ? Owner::Mouse : Owner::None;
      Queue(press ? PointerEvent::Press : PointerEvent::Release, FromMouse(event.button.x, event.button.y));
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      if (s.owner == Owner::None || s.owner == Owner::Mouse)
        Queue(PointerEvent::Move, FromMouse(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const std::int64_t finger = event.tfinger.fingerId;
      const Vec2 at = FromFinger(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN) FingerDown(finger, at);
      else if (event.type == SDL_FINGERUP) FingerUp(finger, at);
      else FingerMove(finger, at);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        SetScreenSize(event.window.data1, event.window.data2);
      break;
    default:
      break;
  }
}

void Input::InjectPress(float x, float y) {
  // A second press must not change injectedAt, since InjectRelease() lifts the finger there.
  if (S().fingers.contains(kInjectedFinger)) return;
  S().injectedAt = {x, y};
  FingerDown(kInjectedFinger, {x, y});
}

void Input::InjectRelease() { FingerUp(kInjectedFinger, S().injectedAt); }

void Input::InjectMove(float x, float y) {
  S().injectedAt = {x, y};
  FingerMove(kInjectedFinger, {x, y});
}

void Input::InjectTap(float x, float y) {
  // Both events are queued at once and BeginFrame spreads them over two frames. If something else
  // owns the pointer, they are two Touches events, which one frame applies together.
  InjectPress(x, y);
  InjectRelease();
}

void Input::Reset() {
  InputState& s = S();
  const IVec2 screen = s.screen;
  s = InputState{};
  // The window keeps its size across a reset, and leaving hooked false would make the next S() add
  // both hooks again.
  s.screen = screen;
  s.hooked = true;
}

}  // namespace platform
