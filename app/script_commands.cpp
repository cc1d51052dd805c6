/*
 * Gives scripts commands that tap a pixel, tap a scene object, wait for a scene and save a
 * picture. Each works in two stages: a factory lambda checks the words of the line and either
 * returns a command or sets `error` and returns null, then the command's Tick does the work and
 * answers Done, Failed or Running. A malformed line is thus refused before its command exists,
 * while Failure explains what went wrong in a Tick. RegisterAppScriptCommands adds these factories
 * after the commands of the core, UI and ad facilities.
 */
#include "app/script_commands.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/on_screen.h"
#include "platform/ads/local_ads.h"
#include "platform/engine/script.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_script.h"

namespace knifeline {
namespace {

using platform::ScriptCommand;

// Presses this frame; the release follows a frame later, as a finger would.
class TapCommand final : public ScriptCommand {
 public:
  TapCommand(float x, float y) : x_(x), y_(y) {}
  Status Tick(float) override {
    platform::Input::InjectTap(x_, y_);
    return Status::Done;
  }

 private:
  float x_, y_;
};

// Taps where a scene object appears through the main camera.
class TapWorldCommand final : public ScriptCommand {
 public:
  // `where` is the script line's location as text; it opens each failure message so that the
  // reader can find the line.
  TapWorldCommand(std::string name, std::string where) : name_(std::move(name)), where_(std::move(where)) {}
  Status Tick(float) override {
    // Looked up at Tick and not when the line is parsed, so the name may belong to an object that
    // appeared while earlier commands ran.
    platform::SceneObject* object = FindActiveByName(name_);
    platform::Camera* camera = platform::Camera::main();
    if (!object || !camera) {
      // When both are missing the message names the object, since `object` decides the wording.
      failure_ = where_ + ": tap-world found " + (object ? "no main camera" : "no active object named \"" + name_ + "\"");
      return Status::Failed;
    }
    const auto screen = ScreenPointOf(*camera, VisibleCentre(*object));
    if (!screen) {
      failure_ = where_ + ": \"" + name_ + "\" is behind the camera";
      return Status::Failed;
    }
    platform::Input::InjectTap(screen->x, screen->y);
    return Status::Done;
  }
  std::string Failure() const override { return failure_; }

 private:
  std::string name_;
  std::string where_;
  std::string failure_;
};

// Writes the last drawn frame as a PNG.
class ScreenshotCommand final : public ScriptCommand {
 public:
  explicit ScreenshotCommand(std::string file) : file_(std::move(file)) {}
  Status Tick(float) override {
    if (!platform::WritePng(platform::Renderer::CaptureFrame(), file_)) {
      failure_ = "cannot write the screenshot \"" + file_ + "\"";
      return Status::Failed;
    }
    platform::log::Info("Screenshot written to \"{}\"", file_);
    return Status::Done;
  }
  std::string Failure() const override { return failure_; }

 private:
  std::string file_;
  std::string failure_;
};

// Waits until the active scene has this name; fails when it has not within
// the time given.
class WaitSceneCommand final : public ScriptCommand {
 public:
  WaitSceneCommand(std::string name, float within, std::string where)
      : name_(std::move(name)), within_(within), where_(std::move(where)) {}
  Status Tick(float unscaledDelta) override {
    // Tested before any time is added, so a scene that becomes active just as the time runs out
    // still counts, and `within 0` succeeds when the scene is already active.
    if (platform::SceneManager::ActiveScene().name() == name_) return Status::Done;
    waited_ += unscaledDelta;
    // The slack of 0.0001 s absorbs rounding in the summed deltas: for `within 0.5` and ticks of
    // 1/60 s, the 30th reaches about 0.5 and keeps running, the 31st reaches about 0.517 and
    // fails.
    return waited_ > within_ + 1e-4f ? Status::Failed : Status::Running;
  }
  // Put together when asked for, so the active scene it names is the one at that moment.
  std::string Failure() const override {
    return where_ + ": the scene \"" + name_ + "\" was not active within " + fmt::format("{:g}", within_) +
           " s (active: \"" + platform::SceneManager::ActiveScene().name() + "\")";
  }

 private:
  std::string name_;
  float within_;
  std::string where_;
  float waited_ = 0.0f;
};

}  // namespace

void RegisterAppScriptCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::RegisterCoreScriptCommands();
  platform::RegisterUiScriptCommands();
  platform::RegisterAdScriptCommands();
  platform::ScriptCommands::Register(
      "tap", "X Y", "press and release at pixel X, Y (origin bottom left), as a finger would",
      [](const platform::ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        float x = 0, y = 0;
        if (line.args.size() != 2 || !platform::ParseNonNegative(line.args[0], x) ||
            !platform::ParseNonNegative(line.args[1], y)) {
          error = "tap takes two finite pixel coordinates, 0 or more, origin bottom left (tap X Y)";
          return nullptr;
        }
        return std::make_unique<TapCommand>(x, y);
      });
  platform::ScriptCommands::Register(
      "tap-world", "NAME", "tap where the scene object NAME appears through the main camera", [](const platform::ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        if (line.args.size() != 1) {
          error = "tap-world takes the name of a scene object (tap-world NAME)";
          return nullptr;
        }
        return std::make_unique<TapWorldCommand>(line.args[0], line.Where());
      });
  platform::ScriptCommands::Register(
      "wait-scene", "NAME [within S]", "wait until the scene NAME is active (default 10 s); fails the run when it is not",
      [](const platform::ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        float within = 10.0f;
        const bool plain = line.args.size() == 1;
        // The size is tested first, so args[1] and args[2] are read only when they exist. `Game
        // within 2.5` waits 2.5 s, `Game` keeps the 10 s, and `Game 2.5` fits neither form and is
        // refused.
        const bool timed = line.args.size() == 3 && line.args[1] == "within" &&
                           platform::ParseNonNegative(line.args[2], within);
        if (!plain && !timed) {
          error = "wait-scene takes a scene name and, optionally, within S (wait-scene Game within 10)";
          return nullptr;
        }
        return std::make_unique<WaitSceneCommand>(line.args[0], within, line.Where());
      });
  platform::ScriptCommands::Register(
      "screenshot", "FILE", "write the last drawn frame to FILE as a PNG", [](const platform::ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        if (line.args.size() != 1 || line.args[0].empty()) {
          error = "screenshot takes the PNG file to write (screenshot FILE)";
          return nullptr;
        }
        return std::make_unique<ScreenshotCommand>(line.args[0]);
      });
}

}  // namespace knifeline
