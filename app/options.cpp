/*
 * Turns the words of the command line into an Options value and builds the help text. ParseOptions
 * walks the words once from left to right, checks values as it meets them, then checks the options
 * against each other. The first problem ends the parse: its message goes into the error string and
 * no Options come back, so a caller can't act on a half-filled set. HelpText joins a fixed text to
 * a list made from the registered script commands.
 */
#include "app/options.h"

#include <charconv>
#include <string>

#include "app/scenes.h"
#include "app/script_commands.h"
#include "platform/ads/local_ads.h"
#include "platform/engine/script.h"

namespace knifeline {
namespace {

// Shown only in the error for a bad --ads value. ParseAdPolicy decides what is accepted, so a
// change to the policy names has to be repeated here and in the help text by hand.
constexpr const char* kAdPolicyList = "fill, nofill, fail-display, slow, never-init, consent";

// Whole numbers; times go through platform::ParseNonNegative.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: "12x" converts to 12 without an error but stops before the end, while
  // an empty word or a number too large for T sets ec. In the first case out already holds 12, so
  // it must not be used after a false result.
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Expects the words without the program's name. A valued option given twice keeps the later value.
// --help only sets a flag and parsing goes on, so "--help --bogus" is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::size_t i = 0;
  // A command counts only as the first word; "prefs" further on is refused as an unknown option.
  // An empty first word is not taken as a command and ends up in the same refusal.
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    o.command = args[0];
    // The words preview, icon and validate are handled by main before it calls this function, so
    // prefs is the only command left to accept.
    if (o.command != "prefs") {
      error = "unknown command \"" + o.command + "\" (see --help)";
      return std::nullopt;
    }
    i = 1;
  }
  // Fetches the word after the current option, or sets the error and returns null when there is
  // none. The word is taken whatever it looks like: after --log, "--headless" is a file name. The
  // pointer leads into args, so it must not outlive them; the branches below copy the text.
  auto value = [&](const std::string& name) -> const std::string* {
    if (i + 1 >= args.size()) {
      error = name + " needs a value (see --help)";
      return nullptr;
    }
    // Moves i onto the value, and the loop's own step then passes it. With "--seed 7" at 0 and 1,
    // i becomes 1 here and 2 for the next option.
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
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--stages") {
      int n = 0;
      if (!(v = value(a))) return std::nullopt;
      // Zero is refused because the bot counts a limit of 0 as already reached and would not play
      // at all.
      if (!ParseWhole(*v, n) || n < 1) {
        error = "--stages takes a whole number of stages, 1 or more; not \"" + *v + "\"";
        return std::nullopt;
      }
      o.stages = n;
    } else if (a == "--stage") {
      if (!(v = value(a))) return std::nullopt;
      // Checked before the prefix is added: an empty word would become "Stages/", which main would
      // take for a chosen stage.
      if (v->empty()) {
        error = "--stage takes the name of a stage template such as Classic_4, not \"" + *v + "\"";
        return std::nullopt;
      }
      // Both spellings lead to the same resource path: "Classic_4" becomes "Stages/Classic_4", and
      // "Stages/Classic_4" stays as it is. Whether the file exists is checked later, in main.
      o.stage = v->rfind("Stages/", 0) == 0 ? *v : "Stages/" + *v;
    } else if (a == "--data-dir") {
      if (!(v = value(a))) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--seed") {
      std::uint64_t seed = 0;
      if (!(v = value(a))) return std::nullopt;
      // The target is unsigned, so "-1" fails to parse instead of wrapping round to a huge seed.
      if (!ParseWhole(*v, seed)) {
        error = "--seed takes a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--seconds") {
      float s = 0;
      if (!(v = value(a))) return std::nullopt;
      if (!platform::ParseNonNegative(*v, s)) {
        error = "--seconds takes a finite number of seconds, 0 or more; not \"" + *v + "\"";
        return std::nullopt;
      }
      // Zero is a real limit, distinct from an option not given. The limits are checked after a
      // frame has run, so a run with 0 still plays one frame.
      o.seconds = s;
    } else if (a == "--frames") {
      std::int64_t n = 0;
      if (!(v = value(a))) return std::nullopt;
      if (!ParseWhole(*v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--script") {
      if (!(v = value(a))) return std::nullopt;
      // An empty path is what main reads as "no script", so letting it through would silently run
      // the game without one.
      if (v->empty()) {
        error = "--script needs the path of a script file, not an empty word";
        return std::nullopt;
      }
      o.script = *v;
    } else if (a == "--ads") {
      if (!(v = value(a))) return std::nullopt;
      const auto policy = platform::ParseAdPolicy(*v);
      if (!policy) {
        error = std::string("--ads takes one of ") + kAdPolicyList + "; not \"" + *v + "\"";
        return std::nullopt;
      }
      // The parsed policy serves only as a check; the text is stored and main parses it again when
      // it sets up the ads.
      o.ads = *v;
    } else if (a == "--screenshot") {
      if (!(v = value(a))) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--at") {
      if (!(v = value(a))) return std::nullopt;
      float at = 0;
      if (!platform::ParseNonNegative(*v, at)) {
        error = "--at takes a finite number of seconds, 0 or more; not \"" + *v + "\"";
        return std::nullopt;
      }
      o.screenshotAt = at;
    } else if (a == "--scene") {
      if (!(v = value(a))) return std::nullopt;
      // A negative index means an unknown name. Checking here refuses it before a window is opened
      // or any data is stored; the name is looked up again when the scene starts.
      if (SceneIndex(*v) < 0) {
        error = "--scene takes Loading, Game or RenderDemo; there is no scene named \"" + *v + "\"";
        return std::nullopt;
      }
      o.scene = *v;
    } else if (a == "--log") {
      if (!(v = value(a))) return std::nullopt;
      o.logFile = *v;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // These checks wait until all words are read, so "--stages 3 --autoplay" is as good as the other
  // order. A value of 0 still counts as given, since the fields are tested for presence.
  if (o.seconds && o.frames) {
    error = "--seconds and --frames cannot be used together";
    return std::nullopt;
  }
  if (o.stages && !o.autoplay) {
    error = "--stages counts the stages the bot plays: use it with --autoplay";
    return std::nullopt;
  }
  // Only the headless run looks at these two settings, so in a window they would be ignored
  // without a word.
  if ((!o.screenshot.empty() || o.screenshotAt) && !o.headless) {
    error = "--screenshot and --at draw off-screen: use them with --headless";
    return std::nullopt;
  }
  return o;
}

// The options part is written by hand and has to be kept in step with ParseOptions, and with the
// defaults set elsewhere. Only the script commands at the end are listed from their registrations.
std::string HelpText() {
  std::string text =
      "Knifeline: throw knives, save the hostages.\n"
      "Press PLAY: the Fighter runs the route and stops where enemies stand; tap\n"
      "(click) the stage to throw a knife there. Clear every stop, and at the end\n"
      "the transport takes off: the stage is won. A knife on a red trap button\n"
      "fires the traps beside it and takes a whole group out at once; so does a\n"
      "knife on a red barrel, a bomb of a row, or the glass under a hanging weight\n"
      "or under the enemies' feet. Crates and glass burst; coins go to whoever\n"
      "walks into them.\n"
      "Won stages fill the win panel's skin bar; a full bar brings a gift: a video\n"
      "makes its knife yours. Kills in quick succession score as a combo; RANKS on\n"
      "the start menu shows your rank and experience among made-up players.\n"
      "On the start screen POWER buys upgrades with coins (Fever time lengthens\n"
      "fever mode) and the gear opens the settings: music, sound and vibration\n"
      "switches, kept between runs. The 5th, 10th and 14th stage of a league earn\n"
      "a key; three keys open the chest room after the win.\n"
      "Every fifth stage from the 7th on offers a booster (a special weapon for\n"
      "two stages) for a video: one of three, or a random one.\n"
      "\n"
      "Usage: knifeline [options]          play (in a window unless --headless)\n"
      "       knifeline prefs [--data-dir D]  print every stored value as JSON\n"
      "       knifeline preview TEMPLATE --screenshot FILE [--yaw DEG] [--at S] [--walk] [--knock S]\n"
      "                [--first-person] [--play STATE] [--hold TEMPLATE] [--set NAME[=VALUE]]...\n"
      "                [--strike PROJECTILE [--strike-at S]]\n"
      "                                     picture one template; --walk runs a stage and walks its\n"
      "                                     ragdolls, --knock knocks them down at S seconds;\n"
      "                                     --strike hits the enemy with a booster projectile\n"
      "                                     (e.g. Boosters/FreezeBolt) at S seconds (default 0.3)\n"
      "       knifeline icon TEMPLATE --out FILE [--size N] [--silhouette]\n"
      "                                     a shop tile's picture of a knife: N pixels square\n"
      "                                     (default 256) on a transparent background;\n"
      "                                     --silhouette draws it as a dark locked shape\n"
      "       knifeline validate [FILE...]  check every template and stage (or the files given)\n"
      "\n"
      "Options:\n"
      "  --headless          run without a window or sound (tests, tools)\n"
      "  --data-dir DIR      where progress is stored (default $XDG_DATA_HOME/knifeline,\n"
      "                      or ~/.local/share/knifeline)\n"
      "  --seed N            seed the random source for a repeatable run\n"
      "  --seconds S         stop after S seconds of game clock (with --autoplay: play\n"
      "                      stage after stage until then)\n"
      "  --frames N          stop after N frames\n"
      "  --script FILE       run the commands in FILE (see below)\n"
      "  --ads POLICY        advertisement behaviour: fill (default), nofill,\n"
      "                      fail-display, slow; never-init (the ad service never\n"
      "                      starts: loading goes on after 3 s); consent (the\n"
      "                      consent panel holds the game until AGREE is pressed)\n"
      "  --screenshot FILE   with --headless: write a PNG of the frame at --at S\n"
      "                      seconds, then quit\n"
      "  --at S              when to take the --screenshot (default: once the game's\n"
      "                      start screen, or a waiting consent panel, is fully shown)\n"
      "  --log FILE          also append the log to FILE\n"
      "  --scene NAME        start in scene NAME instead of the loading scene\n"
      "                      (Loading, Game, RenderDemo); Game has no ad manager\n"
      "  --autoplay          a bot plays stage after stage, tapping as a player would\n"
      "                      (the start control, enemies in view, never a hostage;\n"
      "                      it declines a revive and taps continue or retry); one\n"
      "                      log line per stage: autoplay: stage N NAME win|lose in S s\n"
      "  --stages N          with --autoplay: stop after N stages (won or lost)\n"
      "  --stage NAME        play the stage NAME (a file in assets/Resources/Stages,\n"
      "                      e.g. Classic_4) at every start instead of the next one;\n"
      "                      progress is counted and stored as usual, and the stage\n"
      "                      shows in its own location's look and characters\n"
      "  --debug             show the designers' panel on the start menu (as the\n"
      "                      tuning asset's debug flag does): camera presets, skip\n"
      "                      stage, enemy colours, stage style, new knife, booster,\n"
      "                      ads off and on\n"
      "  --help              show this text\n"
      "\n"
      "Script commands (one per line, # starts a comment):\n";
  // Must come before the list is read: main answers --help and returns before it reaches its own
  // registration.
  RegisterAppScriptCommands();
  constexpr std::size_t kColumn = 30;  // where descriptions start, as for the options
  for (const auto& command : platform::ScriptCommands::Usage()) {
    std::string line = "  " + command.synopsis;
    // Pads a short synopsis to the column, or moves the description to a line of its own. With the
    // two-space indent, a synopsis of 10 characters gets 18 spaces; one of 27 still gets a single
    // space, and from 28 on the line breaks, so the two texts can't run together.
    line = line.size() < kColumn ? line + std::string(kColumn - line.size(), ' ') : line + "\n" + std::string(kColumn, ' ');
    text += line + (command.description.empty() ? "(no description)" : command.description) + "\n";
  }
  // These codes are returned by main and its run loop, so a change there needs a change here.
  text +=
      "A failed expectation ends the run with exit code 1 and says what it waited for;\n"
      "a bad command line or script line is refused with exit code 2.\n";
  return text;
}

}  // namespace knifeline
