// Template cloning: a 300-object template with 600 components (two per
// object, with numbers, vectors, a string, a list, a colour and references
// inside the tree). Target: one clone in at most 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/assets/component_registry.h"
#include "platform/assets/template.h"

namespace platform {
namespace {

class BenchMover final : public Component {
 public:
  float speed = 0.0f;
  Vec3 direction{0.0f};
  std::string label;
  Ref<SceneObject> target;
  // These names must be the keys that Components() writes, or the values in the text would not
  // reach the fields.
  void Reflect(FieldVisitor& v) override {
    Field(v, "speed", speed);
    Field(v, "direction", direction);
    Field(v, "label", label);
    Field(v, "target", target);
  }

 protected:
  void OnUpdate() override {}
};
// Makes the class name usable as a "type" in template text, which parsing the benchmark's template
// depends on.
KNIFELINE_REGISTER_COMPONENT(BenchMover);

class BenchHealth final : public Component {
 public:
  int hitPoints = 0;
  float regen = 0.0f;
  std::vector<float> levels;
  Color tint{1.0f};
  Ref<BenchMover> mover;
  void Reflect(FieldVisitor& v) override {
    Field(v, "hitPoints", hitPoints);
    Field(v, "regen", regen);
    Field(v, "levels", levels);
    // The text gives the tint as "#FF8000", hence ColorField and not Field.
    ColorField(v, "tint", tint);
    Field(v, "mover", mover);
  }
};
KNIFELINE_REGISTER_COMPONENT(BenchHealth);

// Returns a "components" member without enclosing braces, to be placed inside an object. `path`
// fills both references, the mover's target and the health's mover.
std::string Components(const std::string& path) {
  return R"("components": [{"type": "BenchMover", "speed": 2.5, "direction": [0, 0, 1], "label": "unit",)"
         R"( "target": ")" + path + R"("}, {"type": "BenchHealth", "hitPoints": 100, "regen": 0.5,)"
         R"( "levels": [1, 2, 3, 4], "tint": "#FF8000", "mover": ")" + path + R"("}])";
}

// Root, 23 groups, 12 leaves per group: 300 objects.
std::string MakeTemplateText() {
  std::string text = R"({"name": "Army", )" + Components("") + R"(, "children": [)";
  for (int g = 0; g < 23; ++g) {
    const std::string group = "Group" + std::to_string(g);
    text += (g ? ", " : "") + std::string(R"({"name": ")") + group + R"(", "transform": {"localPosition": [)" +
            std::to_string(g) + R"(, 0, 0]}, )" + Components("") + R"(, "children": [)";
    // 23 groups of 12 make 276 leaves, and with the groups and the root 300 objects. A leaf passes
    // its group's name, so those in Group3 refer to Group3.
    for (int u = 0; u < 12; ++u)
      text += (u ? ", " : "") + std::string(R"({"name": "Unit)") + std::to_string(u) + R"(", )" +
              Components(group) + "}";
    text += "]}";
  }
  return text + "]}";
}

void BM_InstantiateTemplate300Objects600Components(benchmark::State& state) {
  SceneManager::Reset();
  auto parsed = Template::Parse(MakeTemplateText(), "bench.prefab");
  if (!parsed) {
    state.SkipWithError(parsed.error().Message().c_str());
    return;
  }
  const Template& army = **parsed;
  // The counters below are fixed numbers; this check is what keeps them true if the text changes.
  if (army.ObjectCount() != 300 || army.ComponentCount() != 600) {
    state.SkipWithError("template is not 300 objects / 600 components");
    return;
  }
  for (auto _ : state) {
    SceneObject* clone = Instantiate(army);
    benchmark::DoNotOptimize(clone);
    // Destroying the clone is kept out of the measured time, and doing it in each round stops
    // clones from piling up in the scene.
    state.PauseTiming();
    DestroyNow(clone);
    state.ResumeTiming();
  }
  state.counters["objects"] = 300;
  state.counters["components"] = 600;
  SceneManager::Reset();
}
BENCHMARK(BM_InstantiateTemplate300Objects600Components)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
