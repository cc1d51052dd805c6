/*
 * Tests coroutines that belong to a component and are resumed by the frame loop. Routines write to
 * a shared journal or record the frame number in which they went on, and the tests compare these
 * with the expected order and frame. A counter of live Alive objects shows whether a suspended
 * coroutine frame was really destroyed, which silence in the journal alone would not prove. The
 * fixture clears both records before a test and, after resetting the loop, checks that no
 * coroutine frame is left. Table tests also reset the loop between cases, so frame numbers start
 * over each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// Shared by the hosts, probes and hooks of a test, so that entries from different sources appear
// in the order in which they happened.
std::vector<std::string> journal;

// Counts instances alive: a routine frame holding one shows whether the frame
// still exists.
struct Alive {
  static inline int count = 0;
  Alive() { ++count; }
  // Copies have to count too, because the destructor takes one off for each instance however it
  // was made.
  Alive(const Alive&) { ++count; }
  ~Alive() { --count; }
};

// A component whose routines write what they do to the journal as "label:what".
class Host : public Component {
 public:
  explicit Host(std::string label = "h") : label(std::move(label)) {}
  std::string label;
  bool flag = false;
  int checks = 0;
  // The value -1 means not resumed yet. Frame 0 cannot serve for that, since a routine that never
  // suspends finishes in it.
  std::int64_t resumedFrame = -1;
  // Filled in by a test so that a routine can stop itself by handle from inside its own body.
  RoutineHandle self;

  void Note(const std::string& what) { journal.push_back(label + ":" + what); }

  Routine After(bool realtime, float seconds) {
    co_await (realtime ? WaitRealtime(seconds) : Wait(seconds));
    resumedFrame = Time::frameCount();
  }

  Routine Long(float seconds) {
    // A local that lives across the await sits in the coroutine frame. It is destroyed when the
    // body ends, and equally when the frame is destroyed while suspended.
    Alive alive;
    co_await Wait(seconds);
    Note("resumed");
  }

  Routine Frames(int frames) {
    Alive alive;
    // With zero frames the loop does not run and the routine ends without having suspended.
    // Nest(0) relies on this.
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    Note("frames done");
  }

  Routine Nest(int childFrames) {
    Alive alive;
    // Runs the child as part of this routine: both frames exist while the child waits, and control
    // comes back here when it ends.
    co_await Frames(childFrames);
    Note("after child");
    resumedFrame = Time::frameCount();
    // A long wait that keeps the parent alive after its child has ended, so a test can see that
    // only the child's frame is gone.
    co_await Wait(10.0f);
    Note("end");
  }

  Routine Condition(bool untilMode) {
    // Counts how often it is asked, which shows when the scheduler evaluates it. Until goes on
    // once it returns true and While once it returns false, so setting flag to untilMode satisfies
    // either one.
    auto pred = [this] {
      ++checks;
      return flag;
    };
    if (untilMode) co_await Until(pred);
    else co_await While(pred);
    resumedFrame = Time::frameCount();
  }

  Routine Ticks() {
    Alive alive;
    // Has no end of its own, so only stopping it or resetting the loop gets rid of its frame. It
    // alternates between two kinds of wait, so a stop can be tested against both.
    for (;;) {
      co_await NextStep();
      Note("step tick");
      co_await EndOfFrame();
      Note("end tick");
    }
  }

  // Each await is reached in a different part of the frame. This shows whether a wait still
  // resumes in the current frame or has to go over to a later one.
  Routine Phases() {
    co_await NextStep();
    Note("after step");
    co_await EndOfFrame();
    Note("end of frame");
    co_await NextFrame();
    Note("next frame");
    co_await NextStep();
    Note("after step");
    co_await EndOfFrame();
    Note("end of frame");
    co_await EndOfFrame();
    Note("end of frame again");
  }

  // Runs `act` on itself after a frame, then carries on to the next await.
  Routine ActsOnItself(std::function<void(Host&)> act) {
    Alive alive;
    co_await NextFrame();
    // The action may stop this very routine or switch off its owner. The coroutine is running at
    // that moment, so the note below is still written and the stop takes effect at the next await.
    act(*this);
    Note("ran on");
    co_await NextFrame();
    Note("resumed");
  }

  Routine Starter(Host& other) {
    co_await NextFrame();
    Note("starting");
    // The other routine runs up to its first await inside this call, so its "start" lands between
    // this routine's two notes.
    StartRoutine(other, other.Started());
    Note("started");
  }
  Routine Started() {
    Note("start");
    // Cleared before the wait, so a later value can only come from the code after it.
    resumedFrame = -1;
    co_await Wait(0.0f);
    Note("resumed");
    resumedFrame = Time::frameCount();
  }

  Routine Throws() {
    Alive alive;
    co_await NextFrame();
    // Thrown after a suspension, so it arises while the frame loop resumes the routine and not
    // inside StartRoutine.
    throw std::runtime_error("blade snapped");
  }
  Routine ParentOfThrower() {
    co_await Throws();
    Note("parent went on");
  }
};

// Writes the component calls and frame phases to the journal.
class PhaseProbe : public Component {
 protected:
  void OnUpdate() override { journal.push_back("update"); }
  void OnLateUpdate() override { journal.push_back("late"); }
  void OnPhysicsStep() override { journal.push_back("step"); }
};

// Looks for a whole line, label included, wherever it stands in the journal.
bool Noted(const std::string& line) {
  return std::find(journal.begin(), journal.end(), line) != journal.end();
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    // Set back here so that a count left over from one test cannot make the next one fail as well.
    Alive::count = 0;
  }
  void TearDown() override {
    // Every frame is destroyed by the end of a test (the fixture resets too).
    FrameLoop::ResetAll();
    EXPECT_EQ(Alive::count, 0);
    EXPECT_EQ(RunningRoutineCount(), 0u);
  }
  testing::World world;
  // The label serves both as the name of the scene object and as the prefix of the host's journal
  // lines.
  Host& MakeHost(std::string label = "h") { return world.Create(label).AddComponent<Host>(label); }
};

// --- waits on the clocks ------------------------------------------------------

struct ClockCase {
  const char* name;
  float timeScale;
  bool realtime;
  float seconds;
  std::vector<float> frames;  // frame lengths; the last one repeats
  // Counted from the reset, with -1 for a wait that must not end.
  std::int64_t expectedFrame;
};

TEST_F(RoutineTest, WaitsResumeInTheFirstFrameTheirClockReaches) {
  // At half speed a frame of 0.1 adds 0.05 to the scaled clock, so one second takes 20 frames, or
  // 10 in real time. Two cases need a small tolerance: fifty times 0.02f is slightly below 1, and
  // 0.3f is slightly above three times 0.1f. A strict comparison would resume both a frame late.
  const ClockCase cases[] = {
      {"scaled under half speed", 0.5f, false, 1.0f, {0.1f}, 20},
      {"real time under half speed", 0.5f, true, 1.0f, {0.1f}, 10},
      {"zero waits one frame", 1.0f, false, 0.0f, {0.1f}, 1},
      {"zero real time waits one frame", 1.0f, true, 0.0f, {0.1f}, 1},
      {"not a number waits one frame", 1.0f, false, std::numeric_limits<float>::quiet_NaN(), {0.1f}, 1},
      {"varying frames, exact sum", 1.0f, false, 1.0f, {0.3f, 0.3f, 0.3f, 0.1f}, 4},
      {"varying frames, real time", 1.0f, true, 1.0f, {0.3f, 0.3f, 0.3f, 0.1f}, 4},
      {"float steps that round down", 1.0f, false, 1.0f, {0.02f}, 50},
      {"wait that rounds up", 1.0f, false, 0.3f, {0.1f}, 3},
      {"stopped clock", 0.0f, false, 0.1f, {0.1f}, -1},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameLoop::ResetAll();
    Time::SetTimeScale(c.timeScale);
    Host& h = MakeHost();
    StartRoutine(h, h.After(c.realtime, c.seconds));
    // The limit of 60 lies above the largest expected frame, 50, and ends the loop in the stopped
    // clock case, where the routine never resumes.
    for (std::size_t i = 0; i < 60 && h.resumedFrame < 0; ++i)
      world.Frame(c.frames[std::min(i, c.frames.size() - 1)]);
    EXPECT_EQ(h.resumedFrame, c.expectedFrame);
  }
}

// Many timers at once, some stopped: each resumes in the first frame at or
// past its wake time, and those of one frame in wake order.
TEST_F(RoutineTest, ManyTimersResumeOnTimeAndInOrder) {
  struct Timer : public Component {
    // Points at a vector on the test's stack, so the routines have to be finished before the test
    // returns. The frames below run well past the longest wait.
    std::vector<std::pair<float, std::int64_t>>* log = nullptr;
    Routine Run(float seconds) {
      co_await Wait(seconds);
      log->emplace_back(seconds, Time::frameCount());
    }
  };
  std::vector<std::pair<float, std::int64_t>> log;
  auto& timer = world.Create().AddComponent<Timer>();
  timer.log = &log;
  std::vector<float> waits;
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < 300; ++i) {
    // 7919 and 300 have no common factor, so the remainders are the numbers 0 to 299, each once
    // and in mixed order. The waits are thus all different and reach from 0 to about 3.02 seconds.
    // For i = 1 the remainder is 119 and the wait about 1.2 seconds.
    waits.push_back(static_cast<float>((i * 7919) % 300) * 0.0101f);
    handles.push_back(StartRoutine(timer, timer.Run(waits.back())));
  }
  // Keeps each third timer, 100 of the 300. Taking entries out from all over the set tests that
  // the rest still come up in the right order.
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) StopRoutine(handles[i]);

  // Uneven lengths let several timers fall into one frame and none into another. Five frames add
  // up to 0.206 seconds, so 200 of them cover about 8.2.
  const float frames[] = {0.016f, 0.033f, 0.05f, 0.007f, 0.1f};
  // The leading zero stands for the time before the first frame, which makes an index into this
  // list equal to the frame number.
  std::vector<double> frameTimes{0.0};  // clock at the end of each frame
  for (int f = 0; f < 200; ++f) {
    world.Frame(frames[f % 5]);
    frameTimes.push_back(Time::time());
  }
  ASSERT_EQ(log.size(), 100u);
  for (std::size_t i = 0; i < log.size(); ++i) {
    const auto [seconds, frame] = log[i];
    // Finds the first frame whose clock reaches the wait, less a small tolerance for rounding.
    // With frames ending at 0.016 and 0.049, a wait of 0.0303 gives frame 2. A wait of zero would
    // give index 0, but it still takes one frame, hence the lower limit of 1.
    const std::int64_t expected = std::max<std::int64_t>(
        1, std::lower_bound(frameTimes.begin(), frameTimes.end(), seconds - 1e-5) - frameTimes.begin());
    EXPECT_EQ(frame, expected) << "wait " << seconds;
    // Timers that come up in the same frame must still resume from the shortest wait to the
    // longest.
    if (i > 0 && log[i - 1].second == frame) {
      EXPECT_LE(log[i - 1].first, seconds);
    }
  }
}

// --- where in the frame each wait resumes --------------------------------------

TEST_F(RoutineTest, FrameWaitsResumeInTheirPhases) {
  world.Create().AddComponent<PhaseProbe>();
  // Input comes first in the frame, so the bar marks where each frame begins in the journal.
  const auto input = FrameLoop::AddHook(FramePhase::Input, [] { journal.push_back("|"); });
  const auto render = FrameLoop::AddHook(FramePhase::Render, [] { journal.push_back("render"); });
  Host& h = MakeHost();
  StartRoutine(h, h.Phases());
  for (int i = 0; i < 4; ++i) world.Frame(0.02f);  // one fixed step per frame
  FrameLoop::RemoveHook(input);
  FrameLoop::RemoveHook(render);
  // One line per frame. NextFrame, awaited at the end of frame 1, resumes in frame 2 between
  // update and late. By then that frame's step is over, so NextStep waits for frame 3. The second
  // of two EndOfFrame waits in a row does not resume in the same frame but in frame 4.
  const std::vector<std::string> expected{
      "|", "step", "h:after step", "update", "late", "render", "h:end of frame",        //
      "|", "step", "update", "h:next frame", "late", "render",                         //
      "|", "step", "h:after step", "update", "late", "render", "h:end of frame",        //
      "|", "step", "update", "late", "render", "h:end of frame again"};
  EXPECT_EQ(journal, expected);
}

TEST_F(RoutineTest, ConditionsAreCheckedWhenAwaitedThenOncePerFrame) {
  for (const bool untilMode : {true, false}) {
    SCOPED_TRACE(untilMode ? "Until" : "While");
    FrameLoop::ResetAll();
    Host& h = MakeHost();
    // Already satisfied: goes on without suspending.
    h.flag = untilMode;
    // The routine has already ended when StartRoutine returns, so the handle is false.
    EXPECT_FALSE(StartRoutine(h, h.Condition(untilMode)));
    // Frame 0 shows that it finished before a single frame had run.
    EXPECT_EQ(h.resumedFrame, 0);

    h.flag = !untilMode;
    h.checks = 0;
    h.resumedFrame = -1;
    StartRoutine(h, h.Condition(untilMode));
    world.Frame();
    world.Frame();
    EXPECT_EQ(h.resumedFrame, -1);
    h.flag = untilMode;
    world.Frame();
    EXPECT_EQ(h.resumedFrame, 3);
    EXPECT_EQ(h.checks, 4);  // when awaited, then frames 1 to 3
  }

  // An owner deactivated earlier in the same walk: its predicate is not asked.
  FrameLoop::ResetAll();
  Host& waiter = MakeHost("w");
  Host& other = MakeHost("o");
  StartRoutine(waiter, waiter.Condition(true));
  StartRoutine(other, other.ActsOnItself([&waiter](Host&) { waiter.sceneObject().SetActive(false); }));
  world.Frame();
  // The one check was made when the routine awaited. A second would mean the predicate ran for an
  // owner that is no longer active.
  EXPECT_EQ(waiter.checks, 1);
}

// --- nesting, handles, stopping ----------------------------------------------------

TEST_F(RoutineTest, AwaitedRoutineRunsInsideAndHandsBackWhenItEnds) {
  Host& h = MakeHost();
  RoutineHandle handle = StartRoutine(h, h.Nest(2));
  world.Frame();
  EXPECT_EQ(Alive::count, 2);  // parent and child frames
  world.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"h:frames done", "h:after child"}));
  // The parent goes on in frame 2, the same frame in which the child ends, so nesting does not
  // cost an extra frame.
  EXPECT_EQ(h.resumedFrame, 2);  // in the frame the child ended
  EXPECT_EQ(Alive::count, 1);    // the child's frame is gone
  EXPECT_TRUE(handle);

  // A child that never suspends: the parent goes straight on.
  journal.clear();
  // No frame is run between this call and the check, so both notes must have been written inside
  // StartRoutine.
  StartRoutine(h, h.Nest(0));
  EXPECT_EQ(journal, (std::vector<std::string>{"h:frames done", "h:after child"}));
}

TEST_F(RoutineTest, StoppingTheParentDestroysTheChildWithoutResumingEither) {
  Host& h = MakeHost();
  RoutineHandle handle = StartRoutine(h, h.Nest(5));
  world.Frame();
  ASSERT_EQ(Alive::count, 2);
  StopRoutine(handle);
  // The frames are gone as soon as StopRoutine returns, without waiting for the loop.
  EXPECT_EQ(Alive::count, 0);
  EXPECT_FALSE(handle);
  // Long enough for the child's five frames to have passed, had it still been scheduled.
  world.Simulate(1.0f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, HandlesStopOneRoutineAndGoStaleWhenItEnds) {
  Host& h = MakeHost();
  RoutineHandle a = StartRoutine(h, h.Long(1.0f));
  RoutineHandle b = StartRoutine(h, h.Long(1.0f));
  RoutineHandle quick = StartRoutine(h, h.Frames(1));
  EXPECT_TRUE(a && b && quick);
  EXPECT_NE(a, b);
  StopRoutine(a);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  // The two left are b and quick.
  EXPECT_EQ(Alive::count, 2);

  // A new routine may take the stopped one's slot; the old handle stays stale.
  RoutineHandle c = StartRoutine(h, h.Long(1.0f));
  // Stopping through the stale handle must do nothing. If it only looked at the slot, it could
  // stop c, which may now occupy it.
  StopRoutine(a);
  EXPECT_TRUE(c);
  world.Frame();
  EXPECT_FALSE(quick);  // ended
  world.Simulate(1.0f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "h:resumed"), 2);  // b and c
  EXPECT_FALSE(b);
  EXPECT_FALSE(RoutineHandle{});
  StopRoutine(RoutineHandle{});  // ignored
}

struct StopCase {
  const char* name;
  std::function<void(Host&)> stop;
  int framesToDestroy;  // frames until the stopped frame has been destroyed (2: Destroy, deferred)
};

// Covers the ways an owner can drop its routines, each applied from outside while they are
// suspended. The counts show that the coroutine frames are destroyed in time, and the host k on an
// object of its own shows that other owners are not touched.
TEST_F(RoutineTest, OwnerGoingAwayStopsItsRoutinesOnly) {
  // The number is how long the coroutine frames may outlive the stop. The free StopAllRoutines
  // destroys them at once, the next group may take until the following frame has run, and Destroy
  // itself acts only at the end of a frame.
  const StopCase cases[] = {
      {"StopAllRoutines", [](Host& h) { StopAllRoutines(h); }, 0},
      {"Component::StopAllRoutines", [](Host& h) { h.StopAllRoutines(); }, 1},
      {"deactivate", [](Host& h) { h.sceneObject().SetActive(false); }, 1},
      {"deactivate and reactivate",
       [](Host& h) {
         // The owner is active again before the next frame starts. Looking only at its state in
         // that frame would miss the stop, yet the routines must not come back.
         h.sceneObject().SetActive(false);
         h.sceneObject().SetActive(true);
       },
       1},
      {"deactivate the parent", [](Host& h) { h.sceneObject().parentObject()->SetActive(false); }, 1},
      {"disable", [](Host& h) { h.SetEnabled(false); }, 1},
      {"Destroy the object", [](Host& h) { Destroy(&h.sceneObject()); }, 2},
      {"Destroy the component", [](Host& h) { Destroy(&h); }, 2},
      {"DestroyNow", [](Host& h) { DestroyNow(&h.sceneObject()); }, 1},
      {"DestroyNow the parent", [](Host& h) { DestroyNow(h.sceneObject().parentObject()); }, 1},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameLoop::ResetAll();
    journal.clear();
    auto& parent = world.Create("parent");
    auto& h = world.Create("h", &parent.transform()).AddComponent<Host>("h");
    Host& k = MakeHost("k");
    StartRoutine(h, h.Long(0.5f));
    StartRoutine(h, h.Nest(60));
    StartRoutine(h, h.Ticks());
    StartRoutine(k, k.Long(0.5f));
    world.Frame(0.02f);
    // One each for Long, Ticks and the routine of k, and two for Nest, whose child is waiting as
    // well.
    ASSERT_EQ(Alive::count, 5);
    // This may destroy h at once, so nothing below uses it any more.
    c.stop(h);
    journal.clear();
    for (int i = 0; i < c.framesToDestroy; ++i) {
      world.Frame(0.02f);  // with a fixed step, so NextStep waits are due
      // Destroy is deferred: h's routines may run until its end of frame.
      if (i == 0 && c.framesToDestroy == 2) journal.clear();
    }
    EXPECT_EQ(Alive::count, 1);  // only k's routine is left
    world.Simulate(2.0f);
    // The exact match does two jobs: k must have resumed once, and not one line may have come from
    // h.
    EXPECT_EQ(journal, std::vector<std::string>{"k:resumed"});
    EXPECT_EQ(Alive::count, 0);
  }
}

// Here the stop comes from inside the running routine, whose coroutine frame cannot be destroyed
// under it. The body goes on to its next await and no further.
TEST_F(RoutineTest, RoutineStoppedWhileRunningGoesOnlyToItsNextAwait) {
  const StopCase cases[] = {
      {"StopRoutine on itself", [](Host& h) { StopRoutine(h.self); }, 0},
      {"StopAllRoutines", [](Host& h) { StopAllRoutines(h); }, 0},
      {"deactivate", [](Host& h) { h.sceneObject().SetActive(false); }, 0},
      {"disable", [](Host& h) { h.SetEnabled(false); }, 0},
      {"Destroy (at the end of the frame)", [](Host& h) { Destroy(&h.sceneObject()); }, 1},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameLoop::ResetAll();
    journal.clear();
    Host& h = MakeHost();
    const RoutineHandle handle = StartRoutine(h, h.ActsOnItself(c.stop));
    // Set in time although the routine has already started: it is suspended at its first await and
    // uses the handle only in the next frame.
    h.self = handle;
    world.Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"h:ran on"});
    // The frame above has already run, so only the deferred Destroy needs one more.
    for (int i = 0; i < c.framesToDestroy; ++i) world.Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(Alive::count, 0);
    world.Simulate(0.5f);
    // The line "h:resumed" would appear here if the await after the stop had been scheduled like a
    // normal one.
    EXPECT_EQ(journal, std::vector<std::string>{"h:ran on"});
  }
}

// --- starting ------------------------------------------------------------------------

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsAtOnceAndResumesNextFrame) {
  Host& a = MakeHost("a");
  Host& b = MakeHost("b");
  StartRoutine(a, a.Starter(b));
  world.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:starting", "b:start", "a:started"}));
  EXPECT_EQ(b.resumedFrame, -1);  // not in the walk that started it
  // The wait of zero seconds ends in frame 2. Resuming in frame 1 could let routines that start
  // one another keep a single walk going.
  world.Frame();
  EXPECT_EQ(b.resumedFrame, 2);
}

// Starts a routine from a component call in the first frame it gets one.
class StartsInFrame : public Component {
 public:
  enum class From { Update, PhysicsStep, LateUpdate };
  StartsInFrame(From from, int wait) : from_(from), wait_(wait) {}
  std::int64_t startedFrame = -1, resumedFrame = -1;

  // The values 0, 1 and 2 of wait_ choose between a scaled wait of zero, a frame wait and a real
  // time wait of zero. The body up to the await runs inside StartRoutine, so startedFrame is set
  // before that call returns.
  Routine Run() {
    startedFrame = Time::frameCount();
    if (wait_ == 0) co_await Wait(0.0f);
    if (wait_ == 1) co_await NextFrame();
    if (wait_ == 2) co_await WaitRealtime(0.0f);
    resumedFrame = Time::frameCount();
  }

 protected:
  void OnUpdate() override { StartOnce(From::Update); }
  void OnPhysicsStep() override { StartOnce(From::PhysicsStep); }
  void OnLateUpdate() override { StartOnce(From::LateUpdate); }

 private:
  void StartOnce(From from) {
    // The component calls come each frame, or each step. startedFrame stops being negative with
    // the first start, which keeps this to one routine.
    if (from == from_ && startedFrame < 0) StartRoutine(*this, Run());
  }
  From from_;
  int wait_;
};

// Steps and updates come before the point where frame waits resume, so a wait begun there could
// wrongly be picked up later in the same frame. The test crosses three starting points with three
// kinds of wait, and each pair must resume in frame 2.
TEST_F(RoutineTest, WaitAwaitedMidFrameResumesInTheNextFrame) {
  for (const auto from : {StartsInFrame::From::Update, StartsInFrame::From::PhysicsStep,
                          StartsInFrame::From::LateUpdate}) {
    for (const int wait : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "from " << static_cast<int>(from) << ", wait " << wait);
      FrameLoop::ResetAll();
      auto& s = world.Create().AddComponent<StartsInFrame>(from, wait);
      // Long enough for one fixed step, without which the PhysicsStep case would not start in
      // frame 1.
      world.Frame(0.02f);
      world.Frame(0.02f);
      EXPECT_EQ(s.startedFrame, 1);
      EXPECT_EQ(s.resumedFrame, 2);
    }
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveOrDisabledComponentIsRefused) {
  const std::function<void(Host&)> cases[] = {
      [](Host& h) { h.sceneObject().SetActive(false); },
      [](Host& h) { h.SetEnabled(false); },
  };
  for (const auto& makeIdle : cases) {
    Host& h = MakeHost();
    makeIdle(h);
    log::Capture capture;
    // The coroutine has already been created when the start is refused. It must be dropped without
    // leaving a live frame, and the caller gets an empty handle.
    EXPECT_FALSE(StartRoutine(h, h.ActsOnItself([](Host&) {})));
    EXPECT_TRUE(capture.Contains("Routine not started"));
    EXPECT_EQ(Alive::count, 0);
  }
  world.Simulate(0.1f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, ResetDestroysEverySuspendedFrame) {
  Host& h = MakeHost();
  RoutineHandle handle = StartRoutine(h, h.Nest(5));
  StartRoutine(h, h.Long(3.0f));
  // Two for the parent and child of Nest and one for Long.
  ASSERT_EQ(Alive::count, 3);
  FrameLoop::ResetAll();
  EXPECT_EQ(Alive::count, 0);
  EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndStopsTheWholeRoutine) {
  Host& h = MakeHost();
  log::Capture capture;
  RoutineHandle handle = StartRoutine(h, h.ParentOfThrower());
  // The exception arises in this call but does not leave it. The loop logs the message and goes on
  // to finish the frame.
  world.Frame();
  EXPECT_TRUE(capture.Contains("blade snapped"));
  EXPECT_FALSE(handle);
  // The failure ends the parent along with the child, so the line after its await must not run.
  EXPECT_FALSE(Noted("h:parent went on"));
  EXPECT_EQ(Alive::count, 0);
}

}  // namespace
}  // namespace platform
