/*
 * Exercises Event by adding listeners that write to a list or counter in the test, invoking, and
 * comparing the calls made and the count left. Listeners run in the order they were added and
 * leave by token, by Clear, or when the object they were added with is destroyed. Two tests change
 * the list or invoke again from inside a running listener, so the expected sequences also show who
 * is skipped in the invoke under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/scene/scene.h"
#include "tests/support/world.h"

namespace platform {
namespace {

TEST(Event, ListenersRunInOrderAndAreRemovedByToken) {
  Event<int, const std::string&> event;
  std::vector<std::string> calls;
  const EventToken a = event.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  const EventToken b = event.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  EXPECT_NE(a, b);
  EXPECT_EQ(event.Count(), 2u);
  event.Invoke(1, "x");
  event(2, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));

  Event<int, const std::string&> other;
  other.Add([](int, const std::string&) {});
  // The other event holds a listener of its own, so this false does not come from an empty list.
  EXPECT_FALSE(other.Remove(a));  // tokens belong to one event
  EXPECT_TRUE(event.Remove(a));
  EXPECT_FALSE(event.Remove(a));
  EXPECT_FALSE(event.Remove(EventToken{}));
  calls.clear();
  event(3, "z");
  EXPECT_EQ(calls, std::vector<std::string>{"b3z"});
  EXPECT_EQ(event.Count(), 1u);
  event.Clear();
  EXPECT_TRUE(event.Empty());
  event(4, "w");
  EXPECT_EQ(calls.size(), 1u);
}

// Changes made by a listener while the event runs: what is called in that
// invoke, and in the next one.
TEST(Event, ChangesDuringInvokeTakeEffectSafely) {
  Event<> event;
  std::vector<std::string> calls;
  // Declared before the lambdas, which capture them by reference: first gets its value after Add
  // returns and is read when the listener runs.
  EventToken first, second, third, added;
  first = event.Add([&] {
    calls.push_back("first");
    event.Remove(first);   // itself
    event.Remove(third);   // one not yet called
    if (!added) added = event.Add([&] { calls.push_back("added"); });
  });
  second = event.Add([&] { calls.push_back("second"); });
  third = event.Add([&] { calls.push_back("third"); });
  event();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // Left are second and added: added was appended during the invoke, so its first call comes in
  // the next one.
  EXPECT_EQ(event.Count(), 2u);
  calls.clear();
  event();
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "added"}));

  // Clearing from a listener: nothing after it runs, later adds work.
  Event<> cleared;
  int after = 0;
  cleared.Add([&] { cleared.Clear(); });
  cleared.Add([&] { ++after; });
  cleared();
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(cleared.Empty());
  cleared.Add([&] { ++after; });
  cleared();
  EXPECT_EQ(after, 1);
}

TEST(Event, ReentrantInvokeSeesTheListAsItIsThen) {
  Event<int> event;
  std::vector<std::string> calls;
  EventToken inner;
  event.Add([&](int depth) {
    calls.push_back("outer" + std::to_string(depth));
    // The depth check ends the recursion: event(0) nests event(1) once, before inner has run at
    // depth 0.
    if (depth == 0) event(1);
  });
  inner = event.Add([&](int depth) {
    calls.push_back("inner" + std::to_string(depth));
    event.Remove(inner);  // removed in the nested invoke: the outer one skips it
  });
  event.Add([&](int depth) { calls.push_back("last" + std::to_string(depth)); });
  event(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "inner1", "last1", "last0"}));
  EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, ListenerOfADestroyedOwnerIsDropped) {
  testing::World world;
  auto& blade = world.Create("blade");
  auto& hilt = world.Create("hilt");
  Event<> event;
  int bladeCalls = 0, hiltCalls = 0;
  event.Add(blade, [&] { ++bladeCalls; });
  event.Add(hilt.transform(), [&] { ++hiltCalls; });
  event();
  // The count drops to 1 before the next invoke. The hilt listener, tied to a transform instead of
  // the object, stays.
  DestroyNow(&blade);
  EXPECT_EQ(event.Count(), 1u);
  event();
  EXPECT_EQ(bladeCalls, 1);
  EXPECT_EQ(hiltCalls, 2);
}

}  // namespace
}  // namespace platform
