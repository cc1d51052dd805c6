// Controller and clip files: any text is a controller (and a clip) or one
// clear error, never a crash; a controller that loads plays on a small rig
// with every parameter it declares set, frame after frame, without fault.
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/scene/scene.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

namespace {

void CheckError(const Error& e, std::string_view text) {
  if (e.reason.empty()) fuzz::Fault("an error without a reason", text);
}

// Clones the controller's paths as empty objects and plays it.
void Play(const std::shared_ptr<const AnimatorController>& controller) {
  Scene& scene = SceneManager::ActiveScene();
  SceneObject& root = scene.CreateObject("Rig");
  for (const auto& b : controller->bindings) {
    Transform* parent = &root.transform();
    std::string_view rest = b.path;
    while (!rest.empty()) {
      const auto slash = rest.find('/');
      const std::string name(rest.substr(0, slash));
      Transform* next = parent->Find(name);
      parent = next ? next : &scene.CreateObject(name, parent).transform();
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
  }
  auto& animator = root.AddComponent<Animator>();
  animator.runtimeAnimatorController = AssetRef<AnimatorController>("fuzz", controller);
  float value = 0.0f;
  for (int frame = 0; frame < 12; ++frame) {
    for (const auto& p : controller->parameters) {
      if (p.type == AnimatorController::ParameterType::Trigger) animator.SetTrigger(p.name);
      else animator.SetFloat(p.name, value);
    }
    value = frame % 3 == 0 ? -value + 1.0f : value * 2.0f;
    if (frame == 5) animator.Play(controller->states.back().name);
    FrameLoop::RunFrame(0.05f);
  }
  FrameLoop::ResetAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  const std::string_view text = fuzz::Text(data, size);
  auto clip = AnimationClip::Parse(text, "fuzz.anim");
  if (!clip) CheckError(clip.error(), text);
  auto controller = AnimatorController::Parse(text, "fuzz.controller");
  if (!controller) {
    CheckError(controller.error(), text);
    return 0;
  }
  Play(*controller);
  return 0;
}
