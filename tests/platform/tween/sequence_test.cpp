// Sequences: placement on the timeline, nested tweens driven by the sequence,
// loops, completion and kills.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// Exact in binary, so the times recorded by Mark can be compared with == against values such as
// 0.75.
constexpr float kFrame = 1.0f / 64.0f;

class SequenceTest : public ::testing::Test {
 protected:
  testing::World world{kFrame};
  float values[4] = {0, 0, 0, 0};
  std::vector<std::pair<std::string, float>> events;  // what, at scaled time

  // Linear from the current value, so starting at 0 with an end of 1 the slot reads as the share
  // completed. The accessors capture the fixture, and no target is set, so calls by target find
  // such a tween only through a sequence that has one.
  Tween Value(int i, float end, float duration) {
    return Tweens::To([this, i] { return values[i]; }, [this, i](float v) { values[i] = v; },
                      end, duration)
        .SetEase(Ease::Linear);
  }
  // The time is read when the callback fires, not when Mark is called.
  std::function<void()> Mark(std::string what) {
    return [this, what] { events.emplace_back(what, static_cast<float>(Time::time())); };
  }
};

TEST_F(SequenceTest, PlacesAppendJoinInsertIntervalsAndCallbacks) {
  Sequence s = Tweens::NewSequence()
                   .Append(Value(0, 1, 1.0f).OnStart(Mark("A")))     // 0
                   .Join(Value(1, 1, 0.5f).OnStart(Mark("B")))       // 0
                   .AppendInterval(0.5f)                             // ends at 1.5
                   .AppendCallback(Mark("callback"))                 // 1.5
                   .Insert(0.25f, Value(2, 1, 0.5f).OnStart(Mark("C")))
                   .Join(Value(3, 1, 0.25f).SetDelay(0.25f).OnStart(Mark("D")))  // 0.25 + delay
                   .PrependInterval(0.5f)                            // everything 0.5 later
                   .OnComplete(Mark("done"));
  // The longest run is A's 1.0 plus the 0.5 interval; C and D end inside it, and the prepended 0.5
  // makes 2.0.
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  // This is 0.5 on the timeline before the shift: A is halfway, B has just ended, C has run 0.25
  // of its 0.5, and D's delay is only now over.
  world.Simulate(1.0f);
  EXPECT_NEAR(values[0], 0.5f, 1e-4f);
  EXPECT_EQ(values[1], 1.0f);
  EXPECT_NEAR(values[2], 0.5f, 1e-4f);
  EXPECT_NEAR(values[3], 0.0f, 1e-4f);
  world.Simulate(1.5f);
  const std::vector<std::pair<std::string, float>> expected = {
      {"A", 0.5f}, {"B", 0.5f}, {"C", 0.75f}, {"D", 1.0f}, {"callback", 2.0f}, {"done", 2.0f}};
  // Order counts too: the callback at the very end must come before the sequence's own completion.
  EXPECT_EQ(events, expected);
  for (float v : values) EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(s);
}

TEST_F(SequenceTest, LoopsReplayNestedTweensFromTheirStart) {
  struct Case {
    LoopType type;
    float atOneAndAHalf;
    float atEnd;
    int callbacks;  // the callback at 0.5 fires going forwards only
  };
  // At 1.5 s both types read 0.5, Restart on its way up and Yoyo on its way down; the end value
  // and the callback count tell them apart.
  for (const Case c : {Case{LoopType::Restart, 0.5f, 1.0f, 2}, Case{LoopType::Yoyo, 0.5f, 0.0f, 1}}) {
    values[0] = 0.0f;
    int calls = 0, steps = 0;
    Tweens::NewSequence()
        .Append(Value(0, 1, 1.0f))
        .InsertCallback(0.5f, [&] { ++calls; })
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; });
    world.Simulate(1.5f);
    EXPECT_NEAR(values[0], c.atOneAndAHalf, 1e-4f);
    // Runs to 2.5 s, past the end at 2.0, so a surplus step or callback would show up in the
    // counts.
    world.Simulate(1.0f);
    EXPECT_EQ(values[0], c.atEnd);
    EXPECT_EQ(calls, c.callbacks);
    EXPECT_EQ(steps, 2);
  }
}

TEST_F(SequenceTest, EndlessRestartKeepsTheFromValueOfANestedTween) {
  // A hand that presses (1.3 -> 1), is raised again by a separate tween during
  // the interval, and presses again: each loop starts from the nested From.
  SceneObject& hand = world.Create("Hand");
  Transform& t = hand.transform();
  int presses = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(Tweens::Scale(t, 1.0f, 0.5f).From(1.3f).SetEase(Ease::Linear).OnComplete([&] {
                     ++presses;
                     // Takes 0.25 s and so ends inside the 0.5 s interval; a longer one would
                     // still be writing the scale when the next press begins.
                     Tweens::Scale(t, 1.3f, 0.25f);
                   }))
                   .AppendInterval(0.5f)
                   .SetLoops(-1);
  // The nested From is written while the sequence is being built, before any frame runs.
  EXPECT_FLOAT_EQ(t.localScale().x, 1.3f);
  world.Simulate(0.25f);
  EXPECT_NEAR(t.localScale().x, 1.15f, 1e-4f);
  world.Simulate(1.0f);  // 1.25: a quarter into the second press
  EXPECT_NEAR(t.localScale().x, 1.15f, 1e-4f);
  EXPECT_EQ(presses, 1);
  // Now at 3.25 s: the presses ended at 0.5, 1.5 and 2.5.
  world.Simulate(2.0f);
  EXPECT_EQ(presses, 3);
  // An endless sequence does not finish by itself, and its callback refers to locals of this test.
  s.Kill();
  EXPECT_FALSE(s);
}

TEST_F(SequenceTest, CompleteAndKillReachTheNestedTweens) {
  SceneObject& a = world.Create("A");
  bool called = false;
  Tween nested = Value(0, 1, 1.0f);
  Sequence s = Tweens::NewSequence()
                   .Append(nested)
                   .Append(Tweens::Move(a.transform(), {3, 0, 0}, 1.0f))
                   .AppendCallback([&] { called = true; })
                   .SetTarget(a);
  EXPECT_TRUE(nested.IsNested());
  world.Simulate(0.5f);
  nested.Kill();  // nested tweens belong to their sequence
  EXPECT_TRUE(nested);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // Counts the sequence once, not the tweens in it, yet all of them jump to their ends and the
  // callback fires.
  EXPECT_EQ(Tweens::Complete(a), 1);
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_EQ(a.transform().position(), Vec3(3, 0, 0));
  EXPECT_TRUE(called);
  EXPECT_FALSE(s);
  EXPECT_FALSE(nested);

  Tween second = Value(1, 1, 1.0f);
  Sequence other = Tweens::NewSequence().Append(second);
  world.Simulate(0.5f);
  // Killing the sequence ends its nested tween without completing it, so the value stays at the
  // 0.5 it had reached.
  other.Kill();
  EXPECT_FALSE(second);
  world.Simulate(1.0f);
  EXPECT_NEAR(values[1], 0.5f, 1e-4f);
}

TEST_F(SequenceTest, NestedTweenWithADeadTargetIsSkipped) {
  SceneObject& doomed = world.Create("Doomed");
  SceneObject& kept = world.Create("Kept");
  bool done = false;
  Tweens::NewSequence()
      .Append(Tweens::Move(doomed.transform(), {1, 0, 0}, 1.0f))
      .Join(Tweens::Move(kept.transform(), {2, 0, 0}, 1.0f))
      .OnComplete([&] { done = true; });
  world.Simulate(0.25f);
  // A quarter of the way in. The dead tween must neither stop its neighbour nor keep the sequence
  // from completing.
  DestroyNow(&doomed);
  world.Simulate(1.0f);
  EXPECT_TRUE(done);
  EXPECT_EQ(kept.transform().position(), Vec3(2, 0, 0));
}

TEST_F(SequenceTest, NestedSequencesAndUnscaledTime) {
  Sequence inner = Tweens::NewSequence().Append(Value(0, 1, 0.5f)).AppendCallback(Mark("inner"));
  // Only the outer sequence is set to unscaled time, and the inner one has to follow it. The parts
  // take 0.5 s each, so at 0.75 s the inner tween is halfway and at 1.5 s everything has ended.
  Tweens::NewSequence()
      .AppendInterval(0.5f)
      .Append(inner)
      .Append(Value(1, 1, 0.5f))
      .SetUpdate(true)
      .OnComplete(Mark("outer"));
  Time::SetTimeScale(0.0f);  // stopped game time; the unscaled sequence runs on
  world.Simulate(0.75f);
  EXPECT_NEAR(values[0], 0.5f, 1e-4f);
  world.Simulate(0.75f);
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_EQ(values[1], 1.0f);
  // An ASSERT, because the lines below index into events. Only the names are compared, as scaled
  // time stands still here.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, "inner");
  EXPECT_EQ(events[1].first, "outer");
}

TEST_F(SequenceTest, RefusesTweensThatStartedOrAreNestedElsewhere) {
  log::Capture capture;
  Tween started = Value(0, 1, 1.0f);
  // Starts the first tween; the one made after this frame has not started and can still be nested.
  world.Frame();
  Tween nested = Value(1, 1, 1.0f);
  Sequence first = Tweens::NewSequence().Append(nested);
  // Two refusals for two different reasons, each logged once, and the sequence stays empty with a
  // duration of 0.
  Sequence second = Tweens::NewSequence().Append(started).Append(nested);
  EXPECT_EQ(capture.Count("Tween sequence"), 2);
  EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
  EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
  world.Frame();
  first.AppendInterval(1.0f);  // already started: ignored
  EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
}

}  // namespace
}  // namespace platform
