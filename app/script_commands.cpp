#include "app/script_commands.h"

#include <charconv>
#include <memory>
#include <string>

#include "platform/engine/script.h"
#include "platform/input/input.h"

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
}

}  // namespace knifeline
