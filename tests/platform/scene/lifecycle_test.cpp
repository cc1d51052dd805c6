/*
 * Checks when a component's lifecycle calls arrive and how long objects live, by driving a small
 * test world frame by frame. Each test builds objects in a fresh world, changes them between or
 * during frames, then compares counters, handles or the shared journal with what should have
 * happened. Creation and enabling take effect at once on an active object, while start, update and
 * deferred destruction wait for a frame, so the calls to Frame mark where the expected state
 * changes. Handles are used where an object may be gone by the time it is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// Shared by all probes and not tied to a world, so entries outlive the test that wrote them. Tests
// that compare it clear it first.
std::vector<std::string> journal;

// Writes every lifecycle call it gets to the journal as "name:Call".
class Probe : public Component {
 public:
  explicit Probe(std::string label = "p") : label_(std::move(label)) {}
  std::string label_;
  int updates = 0;
  // Empty unless a test sets it. It runs from inside the update walk, which lets a test create or
  // destroy objects while the walk is under way.
  std::function<void(Probe&)> onUpdate;

 protected:
  void Log(const char* what) { journal.push_back(label_ + ":" + what); }
  void OnCreate() override { Log("Create"); }
  void OnEnable() override { Log("Enable"); }
  void OnStart() override { Log("Start"); }
  // Updates are counted but not logged, so the journal's last entry after a first frame is still
  // the Start call.
  void OnUpdate() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Log("Disable"); }
  void OnDestroy() override { Log("Destroy"); }
};

// Overrides no callback, so its mask must be 0.
class Quiet : public Component {};

class Counter : public Component {
 public:
  int updates = 0;
  int lates = 0;
  int steps = 0;
  void OnUpdate() override { ++updates; }
  void OnLateUpdate() override { ++lates; }
  void OnPhysicsStep() override { ++steps; }
};

// Hears one contact call and one trigger call; a type below it inherits both.
class Toucher : public Component {
 public:
  void OnContactEnter(const Contact&) override {}
  void OnTriggerStay(Collider&) override {}
};
// Declares nothing itself: the mask must also count overrides that come from a base class between
// it and Component.
class Heir : public Toucher {};

TEST(Lifecycle, CallsComeInOrder) {
  testing::World world;
  journal.clear();
  auto& o = world.Create();
  auto& p = o.AddComponent<Probe>("a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Create", "a:Enable"}));
  world.Frame();
  EXPECT_EQ(journal.back(), "a:Start");
  EXPECT_EQ(p.updates, 1);

  journal.clear();
  // A disabled component sits out the frame, so the count stays at 1.
  p.SetEnabled(false);
  world.Frame();
  EXPECT_EQ(p.updates, 1);
  // Enabling again sends Enable but no second Create or Start. Switching the object off and on
  // reaches the component as another Disable and Enable, and Destroy adds nothing yet, which
  // leaves exactly four entries.
  p.SetEnabled(true);
  o.SetActive(false);
  o.SetActive(true);
  Destroy(&o);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Disable", "a:Enable", "a:Disable", "a:Enable"}));
  // The end of this frame carries out the destruction: an enabled component gets Disable first,
  // then Destroy.
  world.Frame();
  EXPECT_EQ(journal.back(), "a:Destroy");
  EXPECT_EQ(journal[journal.size() - 2], "a:Disable");
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivation) {
  testing::World world;
  journal.clear();
  auto& parent = world.Create();
  // The child's own active flag is left alone. It counts as inactive because of its parent, and
  // that alone holds back Create, even over a whole frame.
  parent.SetActive(false);
  auto& child = world.Create("child", &parent.transform());
  child.AddComponent<Probe>("c");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  world.Frame();
  EXPECT_TRUE(journal.empty());
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:Create", "c:Enable"}));
  world.Frame();
  EXPECT_EQ(journal.back(), "c:Start");
}

TEST(Lifecycle, OnlyOverriddenCallsAreWalked) {
  EXPECT_EQ(Component::CallbackMaskOf<Quiet>(), 0);
  EXPECT_EQ(Component::CallbackMaskOf<Counter>(),
            Component::kUpdate | Component::kLateUpdate | Component::kPhysicsStep);
  EXPECT_EQ(Component::CallbackMaskOf<Toucher>(), Component::kContactEnter | Component::kTriggerStay);
  EXPECT_EQ(Component::CallbackMaskOf<Heir>(), Component::kContactEnter | Component::kTriggerStay);
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  testing::World world(0.05f);
  auto& c = world.Create().AddComponent<Counter>();
  world.Frame();  // 0.05 s → 2 steps of 0.02 s (0.01 s carried over)
  EXPECT_EQ(c.steps, 2);
  EXPECT_EQ(c.updates, 1);
  EXPECT_EQ(c.lates, 1);
  Time::SetTimeScale(0.5f);
  world.Frame();  // +0.025 s scaled → 0.035 s banked → 1 step
  EXPECT_EQ(c.steps, 3);
  // Changing the step length keeps the time already banked: 0.035 - 0.02 leaves 0.015 s, which the
  // next frame adds to.
  Time::SetFixedDeltaTime(0.01f);
  world.Frame();  // +0.025 → 0.04 banked → 4 steps of 0.01
  EXPECT_EQ(c.steps, 7);
  EXPECT_EQ(FrameLoop::StepsLastFrame(), 4);
}

TEST(Lifecycle, RefsReadEmptyAfterDeferredAndDelayedDestruction) {
  testing::World world;
  auto& a = world.Create("a");
  auto& b = world.Create("b");
  auto& child = world.Create("child", &a.transform());
  // The plain references dangle once their objects are destroyed, so the later checks go through
  // handles, which then read as empty.
  Ref<SceneObject> ra = a, rb = b;
  Ref<Counter> rc = child.AddComponent<Counter>();

  Destroy(&a);
  EXPECT_TRUE(ra);  // still there until the frame ends
  EXPECT_TRUE(a.IsBeingDestroyed());
  // The delay counts simulated time. One frame and 0.4 s are not enough; a further 0.15 s makes at
  // least 0.55 s and passes the 0.5 s mark.
  Destroy(&b, 0.5f);
  world.Frame();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);  // children go with their parent
  EXPECT_TRUE(rb);
  world.Simulate(0.4f);
  EXPECT_TRUE(rb);
  world.Simulate(0.15f);
  EXPECT_FALSE(rb);

  // A recycled slot does not revive an old handle.
  auto& fresh = world.Create("fresh");
  EXPECT_FALSE(ra);
  EXPECT_NE(ra, Ref<SceneObject>(fresh));
}

TEST(Lifecycle, DestroyingAComponentKeepsTheObject) {
  testing::World world;
  auto& o = world.Create();
  Ref<Counter> c = o.AddComponent<Counter>();
  Destroy(c.Get());
  world.Frame();
  EXPECT_FALSE(c);
  // The lookup gives null for the removed component, while the object and its transform stay.
  EXPECT_EQ(o.GetComponent<Counter>(), nullptr);
  EXPECT_EQ(o.components().size(), 1u);  // the transform
}

TEST(Lifecycle, ChangesDuringTheWalkAreSafe) {
  testing::World world;
  journal.clear();
  auto& a = world.Create("a");
  auto& b = world.Create("b");
  Ref<SceneObject> rb = b;
  auto& pa = a.AddComponent<Probe>("a");
  auto& pb = b.AddComponent<Probe>("b");
  int bUpdates = 0;
  pb.onUpdate = [&](Probe&) { ++bUpdates; };
  int spawned = 0;
  pa.onUpdate = [&](Probe&) {
    // Acts on the first update alone. Without the guard the second frame would spawn another
    // object and the count of one Counter below would fail.
    if (spawned++ == 0) {
      Destroy(rb.Get());
      SceneObject::Create("late").AddComponent<Counter>();
    }
  };
  world.Frame();
  EXPECT_EQ(bUpdates, 1);  // destroyed at the end of the frame, not before
  EXPECT_FALSE(rb);
  world.Frame();
  EXPECT_FALSE(rb);
  EXPECT_EQ(world.scene().FindAll<Counter>().size(), 1u);
  EXPECT_EQ(world.scene().FindAll<Counter>()[0]->updates, 1);  // joined the frame after it was made
}

TEST(Lifecycle, QueriesIncludeInactiveOnlyWhenAsked) {
  testing::World world;
  auto& root = world.Create("root");
  auto& mid = world.Create("mid", &root.transform());
  auto& leaf = world.Create("leaf", &mid.transform());
  auto& rootCounter = root.AddComponent<Counter>();
  auto& leafCounter = leaf.AddComponent<Counter>();
  // Turns off mid and, through it, leaf, while root stays active. That leaves one active Counter
  // out of two.
  mid.SetActive(false);

  EXPECT_EQ(root.GetComponentsInChildren<Counter>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Counter>(true).size(), 2u);
  // The search starts at the object itself: leaf's own Counter is passed over as inactive and
  // root's is found, but with true the own one wins.
  EXPECT_EQ(leaf.GetComponentInParent<Counter>(), &rootCounter);  // inactive ones skipped
  EXPECT_EQ(leaf.GetComponentInParent<Counter>(true), &leafCounter);
  EXPECT_EQ(world.scene().FindAll<Counter>().size(), 1u);
  EXPECT_EQ(world.scene().FindAll<Counter>(true).size(), 2u);
  EXPECT_EQ(SceneManager::FindAll<Counter>(true).size(), 2u);
}

TEST(Lifecycle, DeactivationAndDisableMoveTheRoutineEpoch) {
  testing::World world;
  auto& o = world.Create();
  auto& c = o.AddComponent<Counter>();
  // Epochs are compared for inequality alone, so no step size is promised.
  auto epoch = c.RoutineEpoch();
  o.SetActive(false);
  EXPECT_NE(c.RoutineEpoch(), epoch);
  o.SetActive(true);
  // Read afresh after reactivation, so that the next check sees the effect of the disable and not
  // of the earlier deactivation.
  epoch = c.RoutineEpoch();
  c.SetEnabled(false);
  EXPECT_NE(c.RoutineEpoch(), epoch);
}

TEST(Lifecycle, HoldDefersCreateUntilTheWholeTreeExists) {
  testing::World world;
  journal.clear();
  // Starts at -1 to tell "OnCreate did not run" from "ran and saw no children".
  int childrenSeen = -1;
  class Looker : public Component {
   public:
    // Has no value until the test sets it after AddComponent. That works because the hold keeps
    // OnCreate from running inside AddComponent.
    int* seen;
    void OnCreate() override { *seen = transform().childCount(); }
  };
  {
    // Leaving this block ends the hold and lets the waiting Create calls run. Root then sees both
    // children, a and b, where a Create at once would have seen 0.
    LifecycleHold hold(world.scene());
    auto& root = world.Create("root");
    auto& looker = root.AddComponent<Looker>();
    looker.seen = &childrenSeen;
    world.Create("a", &root.transform()).AddComponent<Probe>("a");
    world.Create("b", &root.transform());
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(childrenSeen, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Create", "a:Enable"}));
}

TEST(Lifecycle, ApplicationPauseAndQuitReachActiveComponents) {
  testing::World world;
  struct App : Component {
    int pauses = 0, quits = 0;
    bool last = false;
    void OnApplicationPause(bool p) override {
      ++pauses;
      last = p;
    }
    void OnApplicationQuit() override { ++quits; }
  };
  auto& app = world.Create().AddComponent<App>();
  auto& off = world.Create().AddComponent<App>();
  // Switched off before the broadcast, so the pause must pass it by while the active one hears it
  // once.
  off.sceneObject().SetActive(false);
  SceneManager::BroadcastApplicationPause(true);
  SceneManager::BroadcastApplicationQuit();
  EXPECT_EQ(app.pauses, 1);
  EXPECT_TRUE(app.last);
  EXPECT_EQ(app.quits, 1);
  EXPECT_EQ(off.pauses, 0);
}

}  // namespace
}  // namespace platform
