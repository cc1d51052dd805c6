/*
 * Drives the interface from scripts by injecting a finger press. The registered factory checks the
 * argument count and builds a command whose ticks look up the named element, inject a press at its
 * screen centre, then inject a release. The lookup walks the active root canvases and converts the
 * found rect's centre to screen pixels.
 */
#include "platform/ui/ui_script.h"

#include <memory>

#include "platform/engine/script.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace platform {
namespace {

// Depth-first, and the first match wins. An inactive object hides its whole subtree, while a match
// without a RectTransform is passed over and its children are still searched.
const RectTransform* FindNamed(const SceneObject& object, std::string_view name) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name)
    if (const auto* rt = object.GetComponent<RectTransform>()) return rt;
  for (const auto& child : object.children())
    if (const RectTransform* found = FindNamed(*child, name)) return found;
  return nullptr;
}

class ClickCommand final : public ScriptCommand {
 public:
  explicit ClickCommand(std::string name) : name_(std::move(name)) {}

  Status Tick(float) override {
    // Done only once a frame has seen the release, so a click that follows
    // (or a check after the script) finds this one complete.
    if (released_) return Status::Done;
    if (pressed_) {
      Input::InjectRelease();
      released_ = true;
      return Status::Running;
    }
    // The name is resolved on the first tick, so the element need not exist when the script is
    // parsed.
    const std::optional<Vec2> at = FindUiElementScreenCentre(name_);
    if (!at) {
      failure_ = "click: no active interface element named \"" + name_ + "\"";
      return Status::Failed;
    }
    Input::InjectPress(at->x, at->y);
    pressed_ = true;
    return Status::Running;
  }
  std::string Failure() const override { return failure_; }

 private:
  std::string name_;
  std::string failure_;
  bool pressed_ = false;
  bool released_ = false;
};

}  // namespace

std::optional<Vec2> FindUiElementScreenCentre(std::string_view name) {
  const std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const RectTransform* rt = FindNamed((*it)->sceneObject(), name);
    if (!rt) continue;
    // The centre goes from the rect's local space to world, then to pixels through this canvas's
    // own camera.
    const Vec3 centre = rt->transform().TransformPoint(Vec3(rt->rect().center(), 0.0f));
    return RectTransformUtility::WorldToScreenPoint((*it)->eventCamera(), centre);
  }
  return std::nullopt;
}

void RegisterUiScriptCommands() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  ScriptCommands::Register("click", "NAME", "click the interface element NAME", [](const ScriptLine& line, std::string& error)
                                                -> std::unique_ptr<ScriptCommand> {
    if (line.args.size() != 1) {
      error = "click takes one name";
      return nullptr;
    }
    return std::make_unique<ClickCommand>(line.args[0]);
  });
}

}  // namespace platform
