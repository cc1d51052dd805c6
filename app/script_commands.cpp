#include "app/script_commands.h"

#include <charconv>
#include <memory>
#include <string>

#include "platform/engine/script.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"

namespace knifeline {
namespace {

using platform::ScriptCommand;

bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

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

}  // namespace

void RegisterAppScriptCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::ScriptCommands::Register(
      "tap", "X Y", [](const platform::ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        float x = 0, y = 0;
        if (line.args.size() != 2 || !ParseFloat(line.args[0], x) || !ParseFloat(line.args[1], y) || x < 0 || y < 0) {
          error = "tap takes two pixel coordinates, origin bottom left (tap X Y)";
          return nullptr;
        }
        return std::make_unique<TapCommand>(x, y);
      });
  platform::ScriptCommands::Register(
      "screenshot", "FILE", [](const platform::ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        if (line.args.size() != 1 || line.args[0].empty()) {
          error = "screenshot takes the PNG file to write (screenshot FILE)";
          return nullptr;
        }
        return std::make_unique<ScreenshotCommand>(line.args[0]);
      });
}

}  // namespace knifeline
