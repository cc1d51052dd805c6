/*
 * Turns script text into a list of command objects and runs them in order, a frame at a time.
 * Loading looks up each line's verb in a shared table and lets the factory found there check the
 * arguments and build the command, so mistakes surface before anything runs. Ticking then advances
 * the current command and moves on when it reports Done. The table and the log watcher are
 * process-wide, while the parsed lines, commands and position belong to one runner. Verbs must be
 * registered before the text that uses them is loaded.
 */
#include "platform/engine/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/engine/state_report.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace platform {
namespace {

struct Entry {
  std::string usage;
  std::string description;
  ScriptCommands::Factory factory;
};

// Created on first use, so registration works at any point of start-up. The transparent comparator
// lets Find search with a string_view without building a string.
std::map<std::string, Entry, std::less<>>& Table() {
  static std::map<std::string, Entry, std::less<>> table;
  return table;
}

// Every log line since start-up, so expect-log sees lines written in the same
// frame as the command before it. Each expect-log consumes up to its match.
class LogWatch {
 public:
  // The first call installs the log sink, and lines logged before it are not seen.
  static LogWatch& Get() {
    static LogWatch watch;
    return watch;
  }
  /// Finds `text` in a line after the last consumed one; consumes up to it.
  bool Consume(const std::string& text) {
    // With lines A, B, C held, consuming "B" erases A and B and leaves C. Two expectations of the
    // same text therefore need two matching lines, and a failed search erases nothing.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].find(text) != std::string::npos) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(i) + 1);
        return true;
      }
    }
    return false;
  }

 private:
  LogWatch() {
    log::AddSink([this](log::Level, std::string_view line) {
      lines_.emplace_back(line);
      // Bounds memory in long runs: past 10000 unconsumed lines the oldest is lost to later
      // expectations.
      if (lines_.size() > 10000) lines_.pop_front();
    });
  }
  std::deque<std::string> lines_;
};

class WaitCommand final : public ScriptCommand {
 public:
  explicit WaitCommand(float seconds) : left_(seconds) {}
  Status Tick(float dt) override {
    left_ -= dt;
    // The small tolerance keeps rounding from repeated subtraction from costing an extra frame.
    // "wait 0.5" at 0.25 s per frame leaves 0.25, then 0, and is done on the second tick; "wait 0"
    // is done on its first.
    return left_ <= 1e-6f ? Status::Done : Status::Running;
  }

 private:
  float left_;
};

class ExpectLogCommand final : public ScriptCommand {
 public:
  ExpectLogCommand(std::string text, float within, std::string where)
      : text_(std::move(text)), left_(within), within_(within), where_(std::move(where)) {}
  // Searches before counting time down, so a line already logged passes even with a limit of 0.
  // Only a remainder below zero fails: with "within 0" and a first tick of no time the command
  // keeps running, and the next frame's time ends it.
  Status Tick(float dt) override {
    if (LogWatch::Get().Consume(text_)) return Status::Done;
    left_ -= dt;
    return left_ < 0.0f ? Status::Failed : Status::Running;
  }
  std::string Failure() const override {
    return fmt::format("{}: expected a log line containing \"{}\" within {} s, none came", where_, text_, within_);
  }

 private:
  std::string text_;
  float left_;
  // The original limit, kept for the failure message because left_ has been counted down by then.
  float within_;
  std::string where_;
};

class OnceCommand final : public ScriptCommand {
 public:
  explicit OnceCommand(std::function<Status()> run) : run_(std::move(run)) {}
  Status Tick(float) override { return run_(); }

 private:
  std::function<Status()> run_;
};

}  // namespace

void ScriptCommands::Register(std::string verb, std::string usage, std::string description, Factory factory) {
  // Registering a verb again replaces its entry.
  Table()[std::move(verb)] = Entry{std::move(usage), std::move(description), std::move(factory)};
}

void ScriptCommands::Register(std::string verb, std::string usage, Factory factory) {
  Register(std::move(verb), std::move(usage), {}, std::move(factory));
}

// The pointer leads into the table's map node, so it stays valid while other verbs are added. An
// unknown verb gives nullptr.
const ScriptCommands::Factory* ScriptCommands::Find(std::string_view verb) {
  auto it = Table().find(verb);
  return it == Table().end() ? nullptr : &it->second.factory;
}

std::vector<ScriptCommands::Help> ScriptCommands::Usage() {
  std::vector<Help> out;
  for (auto& [verb, entry] : Table()) {
    out.push_back({verb + (entry.usage.empty() ? "" : " " + entry.usage), entry.description});
  }
  return out;
}

bool ParseNonNegative(std::string_view text, float& out) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The pointer check refuses leftovers such as the "s" in "1.5s". from_chars also accepts "inf"
  // and "nan", hence the isfinite test. On failure `out` keeps its old value, which lets callers
  // preset a default.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0f) return false;
  out = value;
  return true;
}

// Quotes switch grouping on and off without ending a word, so ab"c d"e is the single word abc de.
// A backslash is special only inside quotes and before a quote; elsewhere it is kept. An unclosed
// quote groups up to the end of the line.
std::vector<std::string> SplitScriptWords(std::string_view line) {
  std::vector<std::string> words;
  std::string current;
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
      current += '"';
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      // `any` records that a quote was seen, so "" still yields an empty word while runs of spaces
      // yield none.
      if (any || !current.empty()) words.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
    }
  }
  if (any || !current.empty()) words.push_back(current);
  return words;
}

std::optional<std::string> ScriptRunner::Load(const std::string& path) {
  // Checked before opening: a folder, a device or a pipe would read as
  // nothing, or forever.
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    return "script \"" + path + "\" is not a readable regular file";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "script \"" + path + "\" is not a readable regular file";
  // One byte more than the limit tells a file at the limit from a longer one,
  // even one that grows while it is read.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the end and fail bits, which is normal here; only the bad
  // bit means a read error. gcount then gives the real length.
  if (in.bad()) return "cannot read script \"" + path + "\"";
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    return "script \"" + path + "\" is longer than " + std::to_string(kMaxScriptBytes / 1024 / 1024) +
           " MiB; scripts are lists of commands, not data";
  }
  return LoadText(text, path);
}

bool ScriptRunner::Uses(std::string_view verb) const {
  return std::any_of(lines_.begin(), lines_.end(), [verb](const ScriptLine& line) { return line.verb == verb; });
}

// Replaces the previous script and rewinds to its start. Parsing stops at the first bad line with
// the earlier ones already stored, so a runner is not to be ticked after an error.
std::optional<std::string> ScriptRunner::LoadText(std::string_view text, const std::string& name) {
  RegisterCoreScriptCommands();
  lines_.clear();
  commands_.clear();
  next_ = 0;
  int number = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines count too, so the number in a message matches the line in the file.
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const auto first = raw.find_first_not_of(" \t");
    if (first == std::string_view::npos || raw[first] == '#') {
      if (end == text.size()) break;
      continue;
    }
    std::vector<std::string> words = SplitScriptWords(raw);
    // front() is valid because the line has a non-blank character, and even a lone quote produces
    // one word.
    ScriptLine line{name, number, words.front(), {words.begin() + 1, words.end()}};
    const ScriptCommands::Factory* factory = ScriptCommands::Find(line.verb);
    if (!factory) return line.Where() + ": unknown command \"" + line.verb + "\"";
    std::string error;
    auto command = (*factory)(line, error);
    if (!command) return line.Where() + ": " + error;
    // Both lists grow together: Tick uses the same index to find the line behind a failed command.
    lines_.push_back(std::move(line));
    commands_.push_back(std::move(command));
    if (end == text.size()) break;
  }
  return std::nullopt;
}

// Time left over is dropped: a 0.5 s frame that ends "wait 0.1" passes 0 to the next command, not
// 0.4. A failed command stays current, while Quit steps past its own. An empty or completed script
// gives Finished on each call.
ScriptRunner::Outcome ScriptRunner::Tick(float unscaledDelta) {
  // Several instant commands may complete in one frame; a waiting one stops.
  while (next_ < commands_.size()) {
    switch (commands_[next_]->Tick(unscaledDelta)) {
      case ScriptCommand::Status::Running:
        return Outcome::Running;
      case ScriptCommand::Status::Done:
        ++next_;
        unscaledDelta = 0.0f;  // the next command starts with no time passed
        break;
      case ScriptCommand::Status::Failed:
        failure_ = commands_[next_]->Failure();
        if (failure_.empty()) failure_ = lines_[next_].Where() + ": " + lines_[next_].verb + " failed";
        return Outcome::Failed;
      case ScriptCommand::Status::Quit:
        ++next_;
        return Outcome::Quit;
    }
  }
  return Outcome::Finished;
}

void RegisterCoreScriptCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  LogWatch::Get();  // start collecting lines

  ScriptCommands::Register("wait", "S", "let S seconds of game clock pass", [](const ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
    float seconds = 0.0f;
    if (line.args.size() != 1 || !ParseNonNegative(line.args[0], seconds)) {
      error = "wait takes one finite number of seconds, 0 or more (wait S)";
      return nullptr;
    }
    return std::make_unique<WaitCommand>(seconds);
  });

  ScriptCommands::Register(
      "expect-log", "TEXT [within S]",
      "wait until a log line contains TEXT (default 5 s); the run fails if none comes",
      [](const ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        std::vector<std::string> args = line.args;
        float within = 5.0f;
        // Needs three words so that some text remains: "boss dead within 2" waits 2 s for "boss
        // dead", but "within 2" alone is itself the text.
        if (args.size() >= 3 && args[args.size() - 2] == "within") {
          if (!ParseNonNegative(args.back(), within)) {
            error = "\"within\" needs a finite number of seconds, 0 or more";
            return nullptr;
          }
          args.resize(args.size() - 2);
        }
        if (args.empty()) {
          error = "expect-log needs the text to wait for (expect-log TEXT [within S])";
          return nullptr;
        }
        std::string text = args[0];
        // Unquoted words are rejoined with single spaces, so text with wider gaps must be quoted
        // to match.
        for (std::size_t i = 1; i < args.size(); ++i) text += " " + args[i];
        return std::make_unique<ExpectLogCommand>(text, within, line.Where());
      });

  ScriptCommands::Register("state", "", "print a JSON summary of the game on standard output", [](const ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
    if (!line.args.empty()) {
      error = "state takes no arguments";
      return nullptr;
    }
    return std::make_unique<OnceCommand>([] {
      std::printf("%s\n", PrintableJson(StateReport::Build()).c_str());
      // Flushed at once so that a program reading the output through a pipe gets the summary while
      // the run continues.
      std::fflush(stdout);
      return ScriptCommand::Status::Done;
    });
  });

  ScriptCommands::Register("quit", "", "end the run with exit code 0", [](const ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
    if (!line.args.empty()) {
      error = "quit takes no arguments";
      return nullptr;
    }
    return std::make_unique<OnceCommand>([] { return ScriptCommand::Status::Quit; });
  });

  // The values are read when a report is built, not when the section is added.
  StateReport::Add("engine", [](nlohmann::json& out) {
    out["scene"] = SceneManager::ActiveScene().name();
    out["frame"] = Time::frameCount();
    out["time"] = Time::unscaledTime();
  });
}

}  // namespace platform
