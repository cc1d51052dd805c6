// Scripted runs: a text file of commands that drives the game as a player
// would, one command at a time, checked once per frame.
//
// Format: one command per line; blank lines and lines starting with '#' are
// skipped. Words are separated by spaces; "double quotes" group words.
//   wait S                     let S seconds of game-clock (unscaled) time pass
//   expect-log TEXT [within S] wait until a log line containing TEXT appears
//                              (default 5 s); fails the run when it does not
//   state                      print a JSON summary of the game to stdout
//   quit                       end the run (exit code 0)
// Other facilities add their commands (tap, click, screenshot, ...) with
// ScriptCommands::Register before a script is parsed; each names its
// arguments and says in one line what it does, for --help.
// A script is a readable regular file of at most kMaxScriptBytes; numbers in
// it (seconds, pixels) are finite and not negative, or the line is refused.
// A failed expectation ends the run with a message saying what was awaited.
// Does not: branch, loop or hold variables; it is a list, not a language.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One parsed line of a script.
struct ScriptLine {
  std::string file;
  int number = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string Where() const { return file + ":" + std::to_string(number); }
};

/// A running command; Tick is called once per frame until it is not Running.
class ScriptCommand {
 public:
  enum class Status { Running, Done, Failed, Quit };
  virtual ~ScriptCommand() = default;
  virtual Status Tick(float unscaledDelta) = 0;
  /// Why it failed (for Failed).
  virtual std::string Failure() const { return {}; }
};

class ScriptCommands {
 public:
  /// Builds a command from a line; on bad arguments returns nullptr and sets
  /// `error` to the reason.
  using Factory = std::function<std::unique_ptr<ScriptCommand>(const ScriptLine&, std::string& error)>;

  /// `usage` names the arguments ("X Y"); `description` says in one line
  /// what the command does.
  static void Register(std::string verb, std::string usage, std::string description, Factory factory);
  /// Without a description (listed as such in --help).
  static void Register(std::string verb, std::string usage, Factory factory);
  static const Factory* Find(std::string_view verb);

  struct Help {
    std::string synopsis;     ///< "verb usage"
    std::string description;  ///< one line, empty when the command gave none
  };
  /// Every registered command, sorted by verb.
  static std::vector<Help> Usage();
};

/// A loaded script and its progress.
class ScriptRunner {
 public:
  enum class Outcome { Running, Finished, Failed, Quit };

  /// Longest script file Load() accepts.
  static constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

  /// Parses the whole file up front so that an unknown command or bad
  /// argument is reported before anything runs. Returns the error text; a
  /// path that is not a readable regular file, or a file longer than
  /// kMaxScriptBytes, is refused without running anything.
  std::optional<std::string> Load(const std::string& path);
  std::optional<std::string> LoadText(std::string_view text, const std::string& name);

  /// True when a loaded line uses this command.
  bool Uses(std::string_view verb) const;

  /// Advances the current command; call once per frame, after the frame.
  Outcome Tick(float unscaledDelta);
  const std::string& failure() const { return failure_; }

 private:
  std::vector<ScriptLine> lines_;
  std::vector<std::unique_ptr<ScriptCommand>> commands_;
  std::size_t next_ = 0;
  std::string failure_;
};

/// Splits a line into words; "double quotes" group words, \" escapes.
std::vector<std::string> SplitScriptWords(std::string_view line);

/// Reads a finite number that is not negative (seconds, pixels), written in
/// decimal as a whole word. False for anything else: negative numbers, NaN, infinity,
/// numbers too large for a float, trailing characters.
bool ParseNonNegative(std::string_view text, float& out);

/// Installs wait, expect-log, state and quit. Idempotent.
void RegisterCoreScriptCommands();

}  // namespace platform
