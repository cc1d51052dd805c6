/*
 * Checks the frame clock and the order of work within a frame. Frames are run with a set length,
 * or through Tick with a clock moved by hand, and then the time values, step counts and hook calls
 * are read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/time/frame_loop.h"
#include "platform/time/time.h"
#include "tests/support/world.h"

namespace platform {
namespace {

TEST(Time, ScaledAndUnscaledTimeAdvanceApart) {
  testing::World world(0.1f);
  Time::SetTimeScale(0.25f);
  world.Frame();
  // Two frames of 0.1 s at scale 0.25 give 0.025 s each, so 0.05 s scaled against 0.2 s unscaled.
  world.Frame();
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.025f);
  EXPECT_NEAR(Time::time(), 0.05, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 0.2, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2);
  // A negative scale is taken as 0, so time can stop but not run backwards.
  Time::SetTimeScale(-3.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(Time, LongFramesAreClampedAndTheClockDrivesTick) {
  testing::World world;
  world.Frame(5.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
  EXPECT_LE(FrameLoop::StepsLastFrame(), 17);

  world.clock().Advance(1.0);
  FrameLoop::Tick();  // first tick starts the count
  world.clock().Advance(0.05);
  FrameLoop::Tick();
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.05f, 1e-6f);
}

TEST(Time, HooksRunInFrameOrderAndInsideSteps) {
  testing::World world(0.04f);
  std::vector<std::string> order;
  std::vector<float> stepDeltas;
  // Registered out of frame order on purpose: the sequence seen must come from the phases.
  std::vector<std::uint64_t> tokens = {
      FrameLoop::AddHook(FramePhase::Render, [&] { order.push_back("render"); }),
      FrameLoop::AddHook(FramePhase::Input, [&] { order.push_back("input"); }),
      FrameLoop::AddHook(FramePhase::EndOfFrame, [&] { order.push_back("end"); }),
      FrameLoop::AddHook(FramePhase::Tweens, [&] { order.push_back("tweens"); }),
      FrameLoop::AddHook(FramePhase::Routines, [&] { order.push_back("routines"); }),
      FrameLoop::AddHook(FramePhase::StepPhysics,
                         [&] {
                           order.push_back("physics");
                           stepDeltas.push_back(Time::deltaTime());
                         }),
  };
  const auto late = FrameLoop::AddHook(FramePhase::Input, [&] { order.push_back("input-late"); }, 10);
  world.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "input-late", "physics", "physics", "routines", "tweens",
                                             "render", "end"}));
  // The 0.04 s frame holds two steps, and inside a step deltaTime reads the step's 0.02 s, not the
  // frame's length.
  EXPECT_EQ(stepDeltas, (std::vector<float>{0.02f, 0.02f}));
  FrameLoop::RemoveHook(late);
  order.clear();
  world.Frame();
  EXPECT_EQ(order.at(1), "physics");
  // The hooks hold references to this test's local vectors, so they must be gone before it
  // returns.
  for (auto token : tokens) FrameLoop::RemoveHook(token);
}

}  // namespace
}  // namespace platform
