// Shared set-up of the fuzz targets: a quiet, headless engine.
//
// Use: at the top of LLVMFuzzerTestOneInput,
//   static const bool ready = fuzz::Start(); (void)ready;
//   std::string_view text = fuzz::Text(data, size);
// Start() silences the log's echo (every bad input logs an error), puts a
// manual clock in charge and registers every engine component, so templates
// name the same types as in the game. The game's own component types are not
// in this build: stand-ins carry the names the shipped stages use ("Stage",
// "StageManager"), each declaring one field of every kind so mutated inputs
// reach every kind of read.
// Does not: run frames, open windows or audio devices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/component_registry.h"
#include "platform/assets/template.h"
#include "platform/components/engine_components.h"
#include "platform/log/log.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace fuzz {

enum class Kind { First, Second };
KNIFELINE_ENUM_NAMES(Kind, "First", "Second")

struct Item {
  platform::Vec3 position{0.0f};
  float wait = 0.0f;
  platform::Ref<platform::SceneObject> marker;
  void Reflect(platform::FieldVisitor& v) {
    Field(v, "position", position);
    Field(v, "wait", wait);
    Field(v, "marker", marker);
  }
};

// One stored field of every kind.
class StandIn : public platform::Component {
 public:
  int count = 0;
  unsigned flags = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float speed = 0.0f;
  double precise = 0.0;
  bool armed = false;
  std::string label;
  Kind kind = Kind::First;
  platform::Vec2 v2{0.0f};
  platform::Vec3 v3{0.0f};
  platform::Vec4 v4{0.0f};
  platform::Quat turn = platform::QuatIdentity();
  platform::Color tint{1.0f};
  platform::LayerMask hits;
  platform::AnimationCurve curve;
  std::vector<int> ints;
  std::vector<Item> route;
  Item home;
  platform::Ref<platform::SceneObject> body;
  platform::Ref<platform::Transform> head;
  std::vector<platform::Ref<platform::SceneObject>> targets;
  platform::AssetRef<platform::Template> spawn;

  void Reflect(platform::FieldVisitor& v) override {
    Field(v, "count", count);
    Field(v, "flags", flags);
    Field(v, "small", small);
    Field(v, "big", big);
    Field(v, "speed", speed);
    Field(v, "precise", precise);
    Field(v, "armed", armed);
    Field(v, "label", label);
    Field(v, "kind", kind);
    Field(v, "v2", v2);
    Field(v, "v3", v3);
    Field(v, "v4", v4);
    Field(v, "turn", turn);
    ColorField(v, "tint", tint);
    Field(v, "hits", hits);
    Field(v, "curve", curve);
    Field(v, "ints", ints);
    Field(v, "route", route);
    Field(v, "home", home);
    Field(v, "body", body);
    Field(v, "head", head);
    Field(v, "targets", targets);
    Field(v, "spawn", spawn);
  }
};
class Stage final : public StandIn {};
class StageManager final : public StandIn {};

inline bool Start() {
  platform::log::SetEchoToStderr(false);
  platform::Time::SetClock(std::make_shared<platform::ManualClock>());
  platform::FrameLoop::ResetAll();
  platform::RegisterEngineComponents();
  platform::ComponentRegistry::Register<Stage>("Stage");
  platform::ComponentRegistry::Register<StageManager>("StageManager");
  return true;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Stops the run with a message: libFuzzer keeps the input as a crash.
[[noreturn]] inline void Fault(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "fuzz fault: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace fuzz
