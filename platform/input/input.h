// Input: the primary pointer as the game reads it each frame.
//
// Models: one pointer, driven by the first finger on a touch screen or by the
// left mouse button. Each frame it is pressed (went down this frame), held
// (down now) and released (went up this frame), with a position in pixels
// whose origin is the bottom-left corner of the window (x right, y up).
// Edge states hold for exactly one frame: they are worked out once per frame,
// in the frame loop's input phase, from the events received since.
// Each press and each release gets a frame of its own: when a press and its
// release (or a release and the next press) arrive between the same two
// frames, the second waits for the next frame. A tap is therefore always seen
// as press (held) in one frame and release in the next, whether it comes from
// a finger, the mouse or a script.
//
// Use:
//   window raw-event listener:  Input::HandleEvent(event);
//   window size (and resizes):  Input::SetScreenSize(width, height);
//   game code, each frame:      if (Input::pointerUp()) Throw(Input::pointerPosition());
//   scripts and tests:          Input::InjectTap(270, 480);  // bottom-left pixels
// The hook into the frame loop is added on first use of any call; tests get
// a clean state from FrameLoop::ResetAll.
//
// Touch: the first finger down becomes the pointer until it lifts; other
// fingers count in touchCount() only. Mouse events SDL makes up from touches
// (and touches made up from the mouse) are ignored, so nothing counts twice.
// Injected presses count as one touch, like a finger.
// Does NOT: track more than the primary pointer's position, read the mouse
// wheel or the keyboard, or scale window coordinates on high-density screens
// (positions are in the units of SDL's window events and SetScreenSize).
#pragma once

#include "platform/math/types.h"

union SDL_Event;

namespace platform {

class Input {
 public:
  // --- the frame's readings ---------------------------------------------------
  /// The pointer went down this frame.
  static bool pointerDown();
  /// The pointer is down this frame (also in the frame it went down).
  static bool pointerHeld();
  /// The pointer went up this frame.
  static bool pointerUp();
  /// Pixels from the bottom-left corner; where the pointer last was (the mouse
  /// also moves it while no button is down).
  static Vec2 pointerPosition();
  /// Fingers (and injected presses) down this frame; the mouse does not count.
  static int touchCount();

  // --- feeding it -------------------------------------------------------------
  /// Takes a window event: mouse button, mouse motion, finger and window
  /// resize events are used, everything else is ignored.
  static void HandleEvent(const SDL_Event& event);
  /// As above with the window height given for this event (pixels).
  static void HandleEvent(const SDL_Event& event, int windowHeight);
  /// Window size in pixels, used to turn SDL's top-down coordinates (and the
  /// 0..1 finger coordinates) into bottom-left pixels. Default 540 x 960.
  static void SetScreenSize(int width, int height);
  static IVec2 screenSize();

  /// Script and test input, in bottom-left pixels like pointerPosition().
  /// Injection acts as one more finger: it takes the pointer when nothing else
  /// holds it, and otherwise only counts as a touch.
  static void InjectPress(float x, float y);
  /// Lifts the injected finger where it is.
  static void InjectRelease();
  /// Moves the injected finger (a drag), or the free pointer.
  static void InjectMove(float x, float y);
  /// Press now, release one frame later: a tap of one frame's length.
  static void InjectTap(float x, float y);

  /// Forgets every pointer, pending event and reading (the reset hook runs it).
  static void Reset();
};

}  // namespace platform
