// Tween core: timing, loops, delays, relative and speed-based values, update
// kinds, callbacks, kill/complete by target and targets that die.
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "tests/support/world.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: timings land on frames

struct Holder final : Component {
  float value = 0.0f;
};

class TweenTest : public ::testing::Test {
 protected:
  testing::World world{kFrame};
  float value = 0.0f;

  Tween FloatTo(float end, float duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, DelayThenReadsStartAndReachesEnd) {
  int starts = 0, completes = 0;
  Tween t = FloatTo(10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; }).OnComplete([&] {
    ++completes;
  });
  world.Simulate(0.25f);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // changed during the delay: the start value is read after it
  world.Simulate(0.25f);
  EXPECT_EQ(starts, 1);
  world.Simulate(0.5f);
  EXPECT_NEAR(value, 7.0f, 1e-4f);  // halfway from 4 to 10
  world.Simulate(0.5f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());  // auto-killed
  world.Simulate(0.5f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopTypesGiveTheirValues) {
  struct Case {
    LoopType type;
    int loops;
    float atOneAndAQuarter;
    float atEnd;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 2.5f, 10.0f},
      {LoopType::Yoyo, 2, 7.5f, 0.0f},
      {LoopType::Yoyo, 3, 7.5f, 10.0f},
      {LoopType::Incremental, 3, 12.5f, 30.0f},
  };
  for (const Case& c : cases) {
    value = 0.0f;
    int steps = 0, completes = 0;
    FloatTo(10.0f, 1.0f)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    world.Simulate(1.25f);
    EXPECT_NEAR(value, c.atOneAndAQuarter, 1e-4f) << static_cast<int>(c.type) << " x" << c.loops;
    world.Simulate(c.loops - 1.25f + 0.5f);
    EXPECT_NEAR(value, c.atEnd, 1e-4f) << static_cast<int>(c.type) << " x" << c.loops;
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
  Tween t = FloatTo(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  world.Simulate(10.25f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 20);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopEndsBetweenFramesAreCountedOnTheFrameThatPassesThem) {
  // 0.3 s is not exact in binary: loop ends fall between frames, some just
  // before or after one.
  int steps = 0;
  Tween t = FloatTo(10.0f, 0.3f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  for (int frame = 0; frame < 64 * 12; ++frame) {
    world.Frame();
    const float elapsed = t.Elapsed();
    const int loops = static_cast<int>(elapsed / 0.3f);
    ASSERT_EQ(steps, loops) << "frame " << frame;
    ASSERT_EQ(t.CompletedLoops(), loops) << "frame " << frame;
    ASSERT_NEAR(value, 10.0f * (elapsed - static_cast<float>(loops) * 0.3f) / 0.3f, 1e-3f)
        << "frame " << frame;
  }
}

TEST_F(TweenTest, RelativeAndSpeedBased) {
  value = 3.0f;
  FloatTo(2.0f, 1.0f).SetRelative();
  world.Simulate(1.0f);
  EXPECT_EQ(value, 5.0f);

  // 6 units at 3 units per second: 2 seconds, known once started.
  value = 0.0f;
  bool done = false;
  Tween speed = FloatTo(6.0f, 3.0f).SetSpeedBased().OnComplete([&] { done = true; });
  world.Frame();
  EXPECT_FLOAT_EQ(speed.Duration(), 2.0f);
  world.Simulate(1.5f);
  EXPECT_FALSE(done);
  EXPECT_NEAR(value, 4.5f, 0.1f);
  world.Simulate(0.5f);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 6.0f);
}

TEST_F(TweenTest, UnscaledKeepsItsRealLengthInSlowMotion) {
  float scaled = 0.0f;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  FloatTo(1.0f, 1.0f).SetUpdate(true);
  bool called = false, calledScaled = false;
  Tweens::DelayedCall(1.0f, [&] { called = true; });
  Tweens::DelayedCall(1.0f, [&] { calledScaled = true; }, false);
  Time::SetTimeScale(0.2f);
  world.Simulate(1.0f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(called);
  EXPECT_NEAR(scaled, 0.2f, 1e-4f);
  EXPECT_FALSE(calledScaled);
  world.Simulate(4.25f);  // scaled seconds add up in steps of 0.2/64: leave a margin
  EXPECT_EQ(scaled, 1.0f);
  EXPECT_TRUE(calledScaled);
}

TEST_F(TweenTest, OwnTimeScaleAndPause) {
  Tween t = FloatTo(1.0f, 1.0f).SetTimeScale(0.5f);
  world.Simulate(1.0f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  t.Pause();
  world.Simulate(1.0f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_FALSE(Tweens::IsTweening(ObjectId{}));
  t.Play();
  Tweens::ForEachPlaying([](Tween h) { h.SetTimeScale(1.0f); });
  world.Simulate(0.5f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, PhysicsStepTweensAdvanceByFixedSteps) {
  Tween step = FloatTo(1.0f, 1.0f).SetUpdate(UpdateKind::PhysicsStep);
  // 0.05 s frames with a 0.02 s step: two steps, then three, then two...
  for (int i = 0; i < 4; ++i) world.Frame(0.05f);  // 0.2 s: ten steps
  EXPECT_NEAR(step.Elapsed(), 0.2f, 1e-4f);
  EXPECT_NEAR(value, 0.2f, 1e-4f);
}

TEST_F(TweenTest, LateTweensRunAfterLateUpdates) {
  struct Probe final : Component {
    Transform* watched = nullptr;
    float seenInLate = -1.0f;
    void OnLateUpdate() override { seenInLate = watched->position().x; }
  };
  SceneObject& mover = world.Create("Mover");
  Probe& probe = world.Create("Probe").AddComponent<Probe>();
  probe.watched = &mover.transform();
  Tweens::MoveX(mover.transform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateKind::Late);
  world.Simulate(0.5f);
  // The late update saw the value of the previous frame; the tween wrote after it.
  EXPECT_NEAR(probe.seenInLate, 0.5f - kFrame, 1e-4f);
  EXPECT_NEAR(mover.transform().position().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, CompleteAndKillByTarget) {
  SceneObject& a = world.Create("A");
  SceneObject& b = world.Create("B");
  std::vector<std::string> events;
  Tweens::Move(a.transform(), {4, 0, 0}, 2.0f)
      .OnComplete([&] { events.push_back("move done"); })
      .OnKill([&] { events.push_back("move killed"); });
  Tweens::Scale(a.transform(), 3.0f, 2.0f).OnComplete([&] { events.push_back("scale done"); });
  Tween other = Tweens::Move(b.transform(), {0, 4, 0}, 2.0f);
  world.Simulate(0.5f);
  ASSERT_TRUE(Tweens::IsTweening(a.transform()));

  // Complete: end values and callbacks at once, inside the call.
  EXPECT_EQ(Tweens::Complete(a.transform()), 2);
  EXPECT_EQ(a.transform().position(), Vec3(4, 0, 0));
  EXPECT_EQ(a.transform().localScale(), Vec3(3.0f));
  EXPECT_EQ(events, (std::vector<std::string>{"move done", "move killed", "scale done"}));
  EXPECT_FALSE(Tweens::IsTweening(a.transform()));
  EXPECT_TRUE(other.IsPlaying());

  // Kill: the value stays where it was, no completion.
  const Vec3 before = b.transform().position();
  bool completed = false, killed = false;
  other.OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
  EXPECT_EQ(Tweens::Kill(b.transform()), 1);
  EXPECT_FALSE(other.IsActive());
  world.Simulate(2.0f);
  EXPECT_EQ(b.transform().position(), before);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(killed);

  // Kill with complete: end value and completion first.
  completed = false;
  Tweens::Move(b.transform(), {0, 0, 9}, 2.0f).OnComplete([&] { completed = true; });
  Tweens::Kill(b.transform(), true);
  EXPECT_EQ(b.transform().position(), Vec3(0, 0, 9));
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, CompleteEndsAnEndlessTweenAfterItsLoop) {
  int completes = 0;
  Tween t = FloatTo(1.0f, 1.0f).SetLoops(-1, LoopType::Incremental).OnComplete([&] { ++completes; });
  world.Simulate(2.5f);
  t.Complete();
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
  SceneObject& object = world.Create("Doomed");
  Holder& holder = object.AddComponent<Holder>();
  Holder* raw = &holder;  // the accessors reach into the component
  int calls = 0;
  Tween t = Tweens::To([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1.0f, 1.0f)
                .SetTarget(holder)
                .OnUpdate([&] { ++calls; })
                .OnComplete([&] { ++calls; })
                .OnKill([&] { ++calls; });
  Tween move = Tweens::Move(object.transform(), {1, 1, 1}, 1.0f).OnKill([&] { ++calls; });
  world.Simulate(0.25f);
  const int before = calls;
  DestroyNow(&object);
  world.Simulate(1.0f);  // under ASan a write into the freed component would fail here
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, TargetDestroyedByACallbackMidFrameIsNotWritten) {
  // A move and a scale on one object run back to back; the move's OnUpdate
  // destroys the object and then completes a sequence on it, so neither the
  // sequence nor the scale, later in the same frame, may touch it (under ASan
  // a write into the freed transform would fail).
  SceneObject& object = world.Create("Doomed");
  Transform& t = object.transform();
  int scaleUpdates = 0;
  Sequence seq = Tweens::NewSequence().Append(Tweens::MoveLocal(t, {0, 1, 0}, 1.0f));
  seq.Pause();
  Tween move = Tweens::Move(t, {1, 0, 0}, 1.0f).OnUpdate([&] {
    DestroyNow(&object);
    seq.Complete();
  });
  Tween scale = Tweens::Scale(t, 2.0f, 1.0f).OnUpdate([&] { ++scaleUpdates; });
  world.Frame();
  world.Frame();
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_EQ(scaleUpdates, 0);
}

TEST_F(TweenTest, TargetDestroyedAfterANestedEngineCallIsNotWritten) {
  // A callback completes a sequence on an object (the engine runs inside the
  // callback) and then destroys the object; a tween on it later in the frame
  // must see it gone.
  SceneObject& object = world.Create("Doomed");
  Transform& t = object.transform();
  Sequence seq = Tweens::NewSequence().Append(Tweens::MoveLocal(t, {0, 1, 0}, 1.0f));
  bool done = false;
  FloatTo(1.0f, 1.0f).OnUpdate([&] {
    if (done) return;
    done = true;
    seq.Complete();
    DestroyNow(&object);
  });
  Tween move = Tweens::Move(t, {1, 0, 0}, 1.0f);
  world.Frame();
  world.Frame();
  EXPECT_TRUE(done);
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, HandlesReadEmptyOnceTheRecordIsReused) {
  Tween first = FloatTo(1.0f, 0.1f);
  world.Simulate(0.25f);
  EXPECT_FALSE(first);
  Tween second = FloatTo(2.0f, 1.0f);  // most likely the same record
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  first.Kill();
  first.Complete();
  EXPECT_TRUE(second.IsPlaying());
}

TEST_F(TweenTest, WithoutAutoKillCanRestartAndRewind) {
  Tween t = FloatTo(1.0f, 1.0f).SetAutoKill(false);
  world.Simulate(1.5f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(value, 1.0f);
  t.Restart();
  world.Simulate(0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  t.Goto(0.75f);
  EXPECT_NEAR(value, 0.75f, 1e-4f);
  EXPECT_FALSE(t.IsPlaying());
  t.Rewind();
  EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, CallbacksMayKillEverythingAndStartAgain) {
  // The game's restart: a completion kills every tween, then new ones start.
  SceneObject& a = world.Create("A");
  Tween survivor;
  FloatTo(1.0f, 0.5f).OnComplete([&] {
    Tweens::KillAll();
    survivor = Tweens::Move(a.transform(), {1, 0, 0}, 0.5f);
  });
  Tween doomed = FloatTo(5.0f, 2.0f);
  Sequence seq = Tweens::NewSequence().Append(Tweens::Scale(a.transform(), 2.0f, 2.0f));
  world.Simulate(0.5f);
  EXPECT_FALSE(doomed);
  EXPECT_FALSE(seq);
  EXPECT_TRUE(survivor);
  world.Simulate(0.75f);
  EXPECT_EQ(a.transform().position(), Vec3(1, 0, 0));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ResetClearsEverything) {
  FloatTo(1.0f, 1.0f);
  Tweens::NewSequence().Append(FloatTo(2.0f, 1.0f));
  EXPECT_EQ(Tweens::ActiveCount(), 2);
  FrameLoop::ResetAll();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  world.Simulate(1.0f);
  EXPECT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace platform
