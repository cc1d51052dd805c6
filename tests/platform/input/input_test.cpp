/*
 * Feeds hand-built SDL events and injected presses to the static Input class and compares what a
 * game would read in the frames that follow. Events wait until world.Frame() runs, and a press and
 * release that arrive together are spread over two frames. Read takes a snapshot of the pointer
 * state after a frame, and Frames collects several in a row. The fixture sets a 540 by 960 screen
 * first, because flipping y and scaling finger positions depend on it.
 */
#include "platform/input/input.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/world.h"

namespace platform {
namespace {

using testing::World;

// The braces follow the field order of SDL's button event. The state field stays 0 even for a
// press, so the event type alone tells down from up.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.button = {type, 0, 0, 0, button, 0, 1, 0, x, y};
  return e;
}

// The default which of 0 is an ordinary mouse; passing SDL_TOUCH_MOUSEID marks the event as SDL's
// copy of a touch.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.motion = {SDL_MOUSEMOTION, 0, 0, which, 0, x, y, 0, 0};
  return e;
}

// Finger x and y are fractions of the window, 0 to 1, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// What the game sees in one frame, compact enough to compare sequences.
struct Reading {
  // down and up are edges that last one frame; held is true from the press frame until the release
  // frame, where it is already false.
  bool down, held, up;
  Vec2 position;
  int touches;
  // Positions are compared exactly, so the finger fractions used must scale without rounding, as
  // 0.125 * 540 = 67.5 does.
  friend bool operator==(const Reading&, const Reading&) = default;
};

// Lets gtest print a mismatch in readable form. It must stay in the namespace of Reading to be
// found.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
  return out << "{down " << r.down << " held " << r.held << " up " << r.up << " at ("
             << r.position.x << ", " << r.position.y << ") touches " << r.touches << "}";
}

Reading Read() {
  return {Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(), Input::pointerPosition(),
          Input::touchCount()};
}

// The reading comes after each frame, so entry 0 is the first frame that sees the events fed
// before the call.
std::vector<Reading> Frames(World& world, int count) {
  std::vector<Reading> out;
  for (int i = 0; i < count; ++i) {
    world.Frame();
    out.push_back(Read());
  }
  return out;
}

class InputTest : public ::testing::Test {
 protected:
  // The world member is constructed before SetUp runs, so the size is set on top of its fresh
  // state.
  void SetUp() override { Input::SetScreenSize(540, 960); }
  World world;
};

TEST_F(InputTest, PressHoldReleaseEdgesLastOneFrame) {
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 860));
  world.Frame();
  // Mouse y turns over as height - 1 - y: 960 - 1 - 860 = 99.
  EXPECT_EQ(Read(), (Reading{true, true, false, {100, 99}, 0}));
  Input::HandleEvent(MouseMotion(120, 800));
  world.Frame();
  EXPECT_EQ(Read(), (Reading{false, true, false, {120, 159}, 0}));
  world.Frame();
  EXPECT_EQ(Read(), (Reading{false, true, false, {120, 159}, 0}));
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 130, 800));
  world.Frame();
  EXPECT_EQ(Read(), (Reading{false, false, true, {130, 159}, 0}));
  world.Frame();
  EXPECT_EQ(Read(), (Reading{false, false, false, {130, 159}, 0}));
}

// A tap that starts and ends between two frames is seen as press then
// release, the same from a script, the mouse or a finger.
TEST_F(InputTest, TapsFromEverySourceReadAlike) {
  // The lambda runs at once; its three readings are the reference for the finger and the mouse
  // below.
  const std::vector<Reading> injected = [&] {
    Input::InjectTap(270, 720);
    return Frames(world, 3);
  }();
  EXPECT_EQ(injected, (std::vector<Reading>{{true, true, false, {270, 720}, 1},
                                            {false, false, true, {270, 720}, 0},
                                            {false, false, false, {270, 720}, 0}}));

  // Lands on the injected point: 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720.
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  Input::HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
  EXPECT_EQ(Frames(world, 3), injected) << "finger tap";

  // 959 - 239 = 720, the same point again.
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 239));
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 270, 239));
  std::vector<Reading> asMouse = injected;
  for (Reading& r : asMouse) r.touches = 0;  // the mouse is no touch
  EXPECT_EQ(Frames(world, 3), asMouse) << "mouse click";
}

TEST_F(InputTest, ReleaseThenPressBetweenFramesGetsAFrameEach) {
  Input::InjectPress(10, 10);
  world.Frame();
  Input::InjectRelease();
  Input::InjectPress(50, 60);
  // The release frame still reports the old position {10, 10}; the new press and its position wait
  // for the second frame.
  EXPECT_EQ(Frames(world, 3), (std::vector<Reading>{{false, false, true, {10, 10}, 0},
                                                    {true, true, false, {50, 60}, 1},
                                                    {false, true, false, {50, 60}, 1}}));
}

TEST_F(InputTest, CoordinatesTurnIntoBottomLeftPixels) {
  struct Case {
    std::string what;
    std::function<void()> feed;
    Vec2 expected;
  };
  // Mouse rows are pixel indices, flipped as height - 1 - y, so row 0 gives 959, or 599 with
  // height 600. Finger positions are fractions, flipped as (1 - y) * height: 0.25 * 960 = 240.
  // After the resize, row 20 gives 1920 - 1 - 20 = 1899.
  const std::vector<Case> cases = {
      {"mouse top-left pixel", [] { Input::HandleEvent(MouseMotion(0, 0)); }, {0, 959}},
      {"mouse bottom row", [] { Input::HandleEvent(MouseMotion(539, 959)); }, {539, 0}},
      {"finger 0..1 coordinates", [] { Input::HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f)); },
       {135, 240}},
      {"height passed with the event",
       [] { Input::HandleEvent(MouseMotion(5, 0), 600); }, {5, 599}},
      {"height from a resize event",
       [] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
         // For a size change SDL puts the new width in data1 and the new height in data2.
         e.window.data1 = 1080;
         e.window.data2 = 1920;
         Input::HandleEvent(e);
         Input::HandleEvent(MouseMotion(5, 20));
       },
       {5, 1899}},
      {"injection is already bottom-left", [] { Input::InjectPress(12, 34); }, {12, 34}},
  };
  for (const Case& c : cases) {
    // The finger case leaves its finger down and the resize case changes the height, so the state
    // and size are set anew for every case.
    FrameLoop::ResetAll();
    Input::SetScreenSize(540, 960);
    c.feed();
    world.Frame();
    EXPECT_EQ(Input::pointerPosition(), c.expected) << c.what;
  }
}

TEST_F(InputTest, FirstFingerIsThePointerOthersOnlyCount) {
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.125f, 0.875f));
  world.Frame();
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.8f, 0.2f));
  Input::HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.7f, 0.2f));
  // SDL's mouse copy of a touch must not count a second time.
  Input::HandleEvent(MouseMotion(400, 100, SDL_TOUCH_MOUSEID));
  world.Frame();
  // The pointer stays with finger 1 at 0.125 * 540 = 67.5 and (1 - 0.875) * 960 = 120. Finger 2
  // adds to the count without moving it.
  EXPECT_EQ(Read(), (Reading{false, true, false, {67.5f, 120}, 2}));
  Input::HandleEvent(Finger(SDL_FINGERUP, 2, 0.7f, 0.2f));
  world.Frame();
  EXPECT_EQ(Read(), (Reading{false, true, false, {67.5f, 120}, 1}));
  // Lifting the first finger releases the pointer even while another is down.
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  Input::HandleEvent(Finger(SDL_FINGERUP, 1, 0.25f, 0.875f));
  world.Frame();
  // The release takes the position of the up event, 0.25 * 540 = 135. The remaining touch is
  // finger 3.
  EXPECT_EQ(Read(), (Reading{false, false, true, {135, 120}, 1}));
  // Other mouse buttons do nothing.
  Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT));
  world.Frame();
  // Finger 3 is still down here, so this also shows that a remaining finger does not take over as
  // the pointer.
  EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputTest, ResetForgetsAHeldPointerAndPendingEvents) {
  Input::InjectPress(10, 10);
  world.Frame();
  // Left pending on purpose: if the reset kept it, the next frame would report up.
  Input::InjectRelease();
  FrameLoop::ResetAll();
  world.Frame();
  EXPECT_EQ(Read(), (Reading{false, false, false, {0, 0}, 0}));
  Input::InjectTap(5, 5);
  world.Frame();
  EXPECT_TRUE(Input::pointerDown()) << "injection works again after a reset";
}

}  // namespace
}  // namespace platform
