// Live registries (creation order, join on enable, leave on disable and
// destruction) and the scene's hierarchy version that tree caches key on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "tests/support/world.h"

namespace platform::testing {
namespace {

// Keeps itself in the registry exactly while it is active and enabled, by joining and leaving in
// the lifecycle calls. The tests below also use it as a plain component to add, disable and
// destroy.
class Listed final : public Component {
 public:
  // A component that was enabled has usually left in OnDisable already, and one that was not
  // enabled did not join, so Leave has to accept a component that is not in the list.
  ~Listed() override { Registry().Leave(*this); }
  static LiveRegistry<Listed>& Registry() { return RegistryOf<Listed>(); }

 protected:
  void OnEnable() override { Registry().Join(*this); }
  void OnDisable() override { Registry().Leave(*this); }
};

// Keeps the registry's own order and does not sort, so comparing the result checks the order as
// well as the members.
std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (Listed* l : Listed::Registry().items()) out.push_back(l->sceneObject().name());
  return out;
}

TEST(LiveRegistry, HoldsTheActiveEnabledOnesInCreationOrder) {
  World world;
  auto& a = world.Create("a").AddComponent<Listed>();
  SceneObject& b = world.Create("b");
  b.AddComponent<Listed>();
  auto& c = world.Create("c").AddComponent<Listed>();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));

  // Re-enabled in another order: still creation order.
  a.SetEnabled(false);
  // One leaves through its component and the other through its object; both ways end in OnDisable.
  // They come back as b, then a, yet a must be listed first.
  b.SetActive(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c"}));
  b.SetActive(true);
  a.SetEnabled(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));

  // DestroyNow takes effect within the call, while Destroy waits for the frame to end, hence the
  // Frame before the check. The last DestroyNow needs none.
  DestroyNow(&c);
  Destroy(&b);
  world.Frame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
  DestroyNow(&a.sceneObject());
  EXPECT_TRUE(Listed::Registry().items().empty());
}

// Every change of the tree's shape moves the version on; moving an object
// does not.
TEST(HierarchyVersion, MovesOnWithEveryChangeOfTheTreesShape) {
  World world;
  SceneObject& root = world.Create("root");
  SceneObject& other = world.Create("other");
  SceneObject& child = world.Create("child", &root.transform());
  auto& listed = child.AddComponent<Listed>();
  world.Create("sibling", &root.transform());

  // The order matters, as later entries rely on earlier ones. "create" gives other its first child
  // and "reparent" adds child behind it, so GetChild(1) in "reorder" is child. Once child has
  // left, GetChild(0) of root in "destroy object" is the sibling.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"create", [&] { world.Create("new", &other.transform()); }},
      {"reparent", [&] { child.transform().SetParent(&other.transform()); }},
      {"reorder", [&] { other.transform().GetChild(1).SetAsFirstSibling(); }},
      {"deactivate", [&] { other.SetActive(false); }},
      {"activate", [&] { other.SetActive(true); }},
      {"disable", [&] { listed.SetEnabled(false); }},
      {"enable", [&] { listed.SetEnabled(true); }},
      {"add component", [&] { root.AddComponent<Listed>(); }},
      {"destroy component", [&] { DestroyNow(root.GetComponent<Listed>()); }},
      {"destroy object", [&] { DestroyNow(&root.transform().GetChild(0).sceneObject()); }},
  };
  for (const auto& [name, change] : changes) {
    // Read anew for each change, so one that leaves the version alone can't hide behind an earlier
    // one. Only a difference is asked for, not a step of one.
    const std::uint64_t before = world.scene().hierarchyVersion();
    change();
    EXPECT_NE(world.scene().hierarchyVersion(), before) << name;
  }
  const std::uint64_t before = world.scene().hierarchyVersion();
  child.transform().SetPosition({1, 2, 3});
  other.SetActive(true);  // already active
  EXPECT_EQ(world.scene().hierarchyVersion(), before);
}

TEST(TreeCache, KeepsItsValueUntilTheTreeChanges) {
  World world;
  SceneObject& root = world.Create("root");
  SceneObject& leaf = world.Create("leaf", &root.transform());
  TreeCache<int> depth;
  // Counts how often the cache calls the fill function, which tells a kept value from one worked
  // out again with the same result.
  int walks = 0;
  auto read = [&] {
    return depth.Get(leaf, [&](int& d) {
      ++walks;
      // Adds to d without setting it first, so the cache must hand in a zero value for each fill.
      // With the old value left in, the second fill would give 1 + 2 = 3 instead of 2.
      for (const SceneObject* o = leaf.parentObject(); o; o = o->parentObject()) ++d;
    });
  };
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(walks, 1);
  // Creating top and moving root under it are two changes, but no read lies between them, so they
  // cost one refill: walks goes from 1 to 2.
  SceneObject& top = world.Create("top");
  root.transform().SetParent(&top.transform());
  EXPECT_EQ(read(), 2);
  EXPECT_EQ(walks, 2);
}

// A change moves on the subtree version of the object it happens at and of
// every object above it; the branches beside it keep theirs, so a value kept
// for one branch survives changes in another.
TEST(SubtreeVersion, MovesOnAtTheChangeAndAboveOnly) {
  World world;
  SceneObject& top = world.Create("top");
  SceneObject& left = world.Create("left", &top.transform());
  SceneObject& right = world.Create("right", &top.transform());
  SceneObject& leaf = world.Create("leaf", &left.transform());
  world.Create("spare", &left.transform());
  auto& listed = leaf.AddComponent<Listed>();

  // The flags say whether each branch's version must change. There is none for top, since it lies
  // above both branches and has to move on in every case.
  struct Case {
    std::string name;
    std::function<void()> change;
    bool leftMoves, rightMoves;
  };
  // Run in order on one tree. "reorder" brings spare to the front, so GetChild(0) in "destroy
  // requested" is spare and leaf lives on for the later cases. After "move across" leaf is right's
  // first child, so GetChild(1) in the last case is the object made just before. No frame runs
  // here, so the request to destroy must move the version by itself.
  const std::vector<Case> cases = {
      {"create below", [&] { world.Create("new", &leaf.transform()); }, true, false},
      {"add component", [&] { leaf.AddComponent<Listed>(); }, true, false},
      {"disable", [&] { listed.SetEnabled(false); }, true, false},
      {"enable", [&] { listed.SetEnabled(true); }, true, false},
      {"deactivate", [&] { leaf.SetActive(false); }, true, false},
      {"activate", [&] { leaf.SetActive(true); }, true, false},
      {"reorder", [&] { left.transform().GetChild(1).SetAsFirstSibling(); }, true, false},
      {"destroy requested", [&] { Destroy(&left.transform().GetChild(0).sceneObject()); }, true, false},
      {"destroy component",
       [&] {
         std::vector<Listed*> all;
         leaf.GetComponents(all);
         DestroyNow(all.back());
       },
       true, false},
      {"move across", [&] { leaf.transform().SetParent(&right.transform()); }, true, true},
      {"create in the other branch", [&] { world.Create("other", &right.transform()); }, false, true},
      {"destroy in the other branch", [&] { DestroyNow(&right.transform().GetChild(1).sceneObject()); }, false, true},
  };
  for (const Case& c : cases) {
    // All three are taken before the change, so each case is judged on its own effect.
    const std::uint64_t l = left.subtreeVersion(), r = right.subtreeVersion(), t = top.subtreeVersion();
    c.change();
    EXPECT_EQ(left.subtreeVersion() != l, c.leftMoves) << c.name;
    EXPECT_EQ(right.subtreeVersion() != r, c.rightMoves) << c.name;
    EXPECT_NE(top.subtreeVersion(), t) << c.name << ": the common ancestor";
  }
  const std::uint64_t before = top.subtreeVersion();
  leaf.transform().SetPosition({1, 2, 3});
  // A new root object is not below top, so top's version must stay.
  world.Create("elsewhere");
  EXPECT_EQ(top.subtreeVersion(), before) << "a move, or a change outside the tree";
}

TEST(TreeCache, BelowScopeRefillsOnlyForChangesInTheSubtree) {
  World world;
  SceneObject& root = world.Create("root");
  SceneObject& other = world.Create("other");
  world.Create("leaf", &root.transform());
  // With this scope the value depends on root and what is below it, so it can outlast changes
  // elsewhere in the scene.
  TreeCache<int, TreeScope::Below> count;
  int walks = 0;
  auto read = [&] {
    return count.Get(root, [&](int& n) {
      ++walks;
      n = static_cast<int>(root.children().size());
    });
  };
  EXPECT_EQ(read(), 1);
  // Both this creation and the deactivation happen at other, which is still outside root's
  // subtree: the count stays 1 from a single walk.
  world.Create("elsewhere", &other.transform());
  other.SetActive(false);
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(walks, 1) << "changes beside the subtree keep the value";
  // Now the change is at root itself, whose children become leaf and other, so the next read
  // refills and gives 2.
  other.transform().SetParent(&root.transform());
  EXPECT_EQ(read(), 2);
  EXPECT_EQ(walks, 2);
}

}  // namespace
}  // namespace platform::testing
