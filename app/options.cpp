#include "app/options.h"

#include <array>
#include <charconv>

#include "app/script_commands.h"
#include "platform/engine/script.h"
#include "platform/ui/ui_script.h"

namespace knifeline {
namespace {

constexpr std::array<const char*, 6> kAdPolicies = {"fill", "nofill", "fail-display", "slow", "never-init", "consent"};

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::size_t i = 0;
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    o.command = args[0];
    if (o.command != "prefs") {
      error = "unknown command \"" + o.command + "\" (see --help)";
      return std::nullopt;
    }
    i = 1;
  }
  auto value = [&](const std::string& name) -> const std::string* {
    if (i + 1 >= args.size()) {
      error = name + " needs a value (see --help)";
      return nullptr;
    }
    return &args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::string* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--data-dir") {
      if (!(v = value(a))) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--seed") {
      std::uint64_t seed = 0;
      if (!(v = value(a))) return std::nullopt;
      if (!ParseNumber(*v, seed)) {
        error = "--seed takes a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--seconds") {
      float s = 0;
      if (!(v = value(a))) return std::nullopt;
      if (!ParseNumber(*v, s) || s < 0) {
        error = "--seconds takes a number of seconds, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      std::int64_t n = 0;
      if (!(v = value(a))) return std::nullopt;
      if (!ParseNumber(*v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--script") {
      if (!(v = value(a))) return std::nullopt;
      o.script = *v;
    } else if (a == "--ads") {
      if (!(v = value(a))) return std::nullopt;
      bool known = false;
      for (const char* p : kAdPolicies) known = known || *v == p;
      if (!known) {
        error = "--ads takes one of fill, nofill, fail-display, slow, never-init, consent; not \"" + *v + "\"";
        return std::nullopt;
      }
      o.ads = *v;
    } else if (a == "--screenshot") {
      if (!(v = value(a))) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--at") {
      if (!(v = value(a))) return std::nullopt;
      if (!ParseNumber(*v, o.screenshotAt) || o.screenshotAt < 0) {
        error = "--at takes a number of seconds, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!(v = value(a))) return std::nullopt;
      o.scene = *v;
    } else if (a == "--log") {
      if (!(v = value(a))) return std::nullopt;
      o.logFile = *v;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  if (o.seconds && o.frames) {
    error = "--seconds and --frames cannot be used together";
    return std::nullopt;
  }
  return o;
}

std::string HelpText() {
  std::string text =
      "Knifeline: throw knives, save the hostages.\n"
      "\n"
      "Usage: knifeline [options]          play (in a window unless --headless)\n"
      "       knifeline prefs [--data-dir D]  print every stored value as JSON\n"
      "       knifeline preview TEMPLATE --screenshot FILE [--yaw DEG] [--at S]  picture one template\n"
      "\n"
      "Options:\n"
      "  --headless          run without a window or sound (tests, tools)\n"
      "  --data-dir DIR      where progress is stored (default $XDG_DATA_HOME/knifeline,\n"
      "                      or ~/.local/share/knifeline)\n"
      "  --seed N            seed the random source for a repeatable run\n"
      "  --seconds S         stop after S seconds of game clock\n"
      "  --frames N          stop after N frames\n"
      "  --script FILE       run the commands in FILE (see below)\n"
      "  --autoplay          let the game play itself\n"
      "  --ads POLICY        advertisement behaviour: fill (default), nofill,\n"
      "                      fail-display, slow, never-init, consent\n"
      "  --screenshot FILE   write a PNG of the frame at --at S seconds, then quit\n"
      "  --at S              when to take the --screenshot (default 0)\n"
      "  --log FILE          also append the log to FILE\n"
      "  --scene NAME        start in scene NAME (Loading, Game, RenderDemo)\n"
      "  --help              show this text\n"
      "\n"
      "Script commands:\n";
  platform::RegisterCoreScriptCommands();
  RegisterAppScriptCommands();
  platform::RegisterUiScriptCommands();
  for (const std::string& usage : platform::ScriptCommands::Usage()) text += "  " + usage + "\n";
  return text;
}

}  // namespace knifeline
