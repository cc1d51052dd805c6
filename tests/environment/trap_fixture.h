// A headless game holding a small stage built by the test: a ground box,
// the objects the test adds, and a parked Fighter. Trap buttons are the real
// template; CountingTrap is a stand-in trap that counts its firings and
// re-arms when the test says.
#pragma once

#include <string>
#include <vector>

#include "environment/trap.h"
#include "environment/trap_activator.h"
#include "platform/assets/component_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "tests/stages/stage_fixture.h"

namespace trap_testing {

using namespace stage_testing;

/// A trap that counts firings and touches; it can hide itself when created,
/// force one use in GetSettings, and ask for a feedback when fired.
class CountingTrap : public Trap {
 public:
  enum class Ask { Nothing, Slowmotion, Shake, Pitch, Clip };
  bool hide = false;
  bool forceOneUse = false;
  Ask ask = Ask::Nothing;
  /// The slow motion it asks for: the time scale it sets at once.
  float scale = 0.5f;
  std::string clip = "fire_start";
  int fired = 0;
  std::vector<std::string> touched;

  std::string_view TypeName() const override { return "CountingTrap"; }
  void Reflect(platform::FieldVisitor& v) override {
    Trap::Reflect(v);
    Field(v, "hide", hide);
    Field(v, "forceOneUse", forceOneUse);
    Field(v, "scale", scale);
    Field(v, "clip", clip);
  }
  void GetSettings() override {
    if (forceOneUse) onlyOneUse = true;
  }
  void ActivateTrap() override {
    Trap::ActivateTrap();
    ++fired;
    switch (ask) {
      case Ask::Nothing: break;
      case Ask::Slowmotion: StartSlowmotion(scale, 0.0f, false, 0.0f); break;
      case Ask::Shake: StartShake(0.2f, 0.3f, 10, 0.0f); break;
      case Ask::Pitch: UsePitch(scale, 0.5f); break;
      case Ask::Clip: PlayTrapClip(clip); break;
    }
  }
  void TriggerEffect(platform::SceneObject& target) override { touched.push_back(target.name()); }
  /// The trap's cycle is over.
  void Rearm() {
    isReady = true;
    CheckReadyTraps();
  }
  /// Feedback asked for through the trap's own button (none before it fired).
  void AskAgain() { ActivateTrap(); }

 protected:
  void OnCreate() override {
    if (!hide) return;
    hiddenAtStart = true;
    sceneObject().SetActive(false);
  }
};

inline json CountingNode(const std::string& name, json fields = json::object()) {
  fields["type"] = "CountingTrap";
  return {{"name", name}, {"components", {fields}}};
}

/// A button from its template at the stage's `x`, `z`, owning the children of
/// the stage child `parent`.
inline json ButtonNode(const std::string& name, const std::string& parent, bool canRepeat = true, float x = 0.0f,
                       float z = 6.0f) {
  return {{"name", name},
          {"template", "Traps/TrapButton"},
          {"transform", At(x, z)},
          {"overrides", {{"", {{"TrapActivator", {{"parentTraps", parent}, {"canRepeat", canRepeat}}}}}}}};
}

inline json GroupNode(const std::string& name, json children) {
  return {{"name", name}, {"children", std::move(children)}};
}

/// The parked Fighter's tuning with the game's ground checks (a thrown
/// enemy dies when it lands on the floor).
inline Settings TrapTuning() {
  Settings s = ParkedFighter();
  s.rangeCheckGround = 2.5f;
  s.groundMask = platform::LayerMask::Of(9) | platform::LayerMask::Of(10);
  return s;
}

struct TrapStage {
  explicit TrapStage(json others, Settings tuning = TrapTuning()) : stage(std::move(tuning)) {
    platform::ComponentRegistry::Register<CountingTrap>("CountingTrap");
    json ground = {{"name", "Ground"},
                   {"layer", 9},
                   {"components", {{{"type", "BoxCollider"}, {"center", {0, -0.5, 0}}, {"size", {40, 1, 40}}}}}};
    others.insert(others.begin(), ground);
    stage.Load(StageNode({WaypointNode("Start", 0, -12), WaypointNode("Stop", 0, -10, "Enemy"), WaypointNode("End", 0, 30, "Finish")},
                          others));
    Frame();  // the first frame: every start handler runs
  }
  template <typename T = platform::SceneObject>
  T& Get(const std::string& path) {
    platform::SceneObject* o = platform::SceneManager::ActiveScene().Find("TestStage/" + path);
    EXPECT_TRUE(o) << path;
    if constexpr (std::is_same_v<T, platform::SceneObject>) return *o;
    else return *o->GetComponent<T>();
  }
  TrapActivator& Button(const std::string& name = "Button") { return Get<TrapActivator>(name); }
  CountingTrap& Counting(const std::string& path) { return Get<CountingTrap>(path); }
  void Frame() { stage.game.world.Frame(); }
  void Simulate(float seconds) { stage.game.world.Simulate(seconds); }

  StageWorld stage;
};

}  // namespace trap_testing
