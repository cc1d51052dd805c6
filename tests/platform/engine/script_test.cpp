/*
 * Checks how scripts are loaded, refused, queried and run, and how non-negative numbers are
 * parsed. Loading, from a path or from text with a name for messages, returns an optional error,
 * where an empty one means success; a loaded runner can then be asked which commands it uses, or
 * ticked to run them. File cases work in a temporary folder of their own. The state test adds to a
 * report shared by the whole process, so it has to tidy up after itself.
 */
#include "platform/engine/script.h"

#include "platform/engine/state_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ParseNonNegative, AcceptsFiniteNumbersFromZeroUp) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // The whole text must be a plain number. " 1", "+1" and "0x10" are refused although strtof would
  // take them, and 1e40 because it exceeds the largest float, about 3.4e38.
  const Case cases[] = {
      {"0", true, 0.0f},         {"2.5", true, 2.5f},        {"1e3", true, 1000.0f},
      {".5", true, 0.5f},        {"nan", false, 0},          {"NaN", false, 0},
      {"inf", false, 0},         {"infinity", false, 0},     {"-inf", false, 0},
      {"-1", false, 0},          {"-0.001", false, 0},       {"1e40", false, 0},
      {"", false, 0},            {"1.5s", false, 0},         {" 1", false, 0},
      {"+1", false, 0},          {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    // No accepted number is negative, so -7 still being there proves that a refusal left the
    // output alone.
    float out = -7.0f;
    EXPECT_EQ(ParseNonNegative(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : -7.0f) << '"' << c.text << '"';
  }
}

// Each bad number in a script line is refused when the script is loaded,
// with the file and line named, so nothing runs forever.
TEST(ScriptRunner, RefusesNonFiniteAndNegativeTimes) {
  const char* lines[] = {"wait nan", "wait inf", "wait -1", "wait 1e39",
                         "expect-log ready within nan", "expect-log ready within inf",
                         "expect-log ready within -2"};
  for (const char* line : lines) {
    ScriptRunner runner;
    const auto error = runner.LoadText(std::string("wait 0\n") + line + "\n", "bad.txt");
    ASSERT_TRUE(error.has_value()) << line;
    // rfind with position 0 looks only at the start, so this tests for a prefix.
    EXPECT_EQ(error->rfind("bad.txt:2: ", 0), 0u) << *error;
    EXPECT_NE(error->find("finite"), std::string::npos) << *error;
  }
  ScriptRunner runner;
  // Zero is the lowest time allowed, for a deadline too.
  EXPECT_FALSE(runner.LoadText("wait 0.5\nexpect-log ready within 0\n", "good.txt").has_value());
}

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "knifeline-script-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, and the real name is known
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned. Binary mode keeps the byte count exact.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  fs::path dir_;
};

// Only a readable regular file no longer than the limit is a script; the
// rest are refused with one line naming the path and what is wrong.
TEST_F(ScriptFileTest, RefusesWhatIsNotAReadableRegularFileOfBoundedSize) {
  std::string atLimit = "wait 0\n";
  // 7 bytes of command, the limit less 8 of '#', and a newline add up to exactly the limit.
  atLimit += std::string(ScriptRunner::kMaxScriptBytes - atLimit.size() - 1, '#') + "\n";
  ASSERT_EQ(atLimit.size(), ScriptRunner::kMaxScriptBytes);
  const fs::path good = Write("at-limit.txt", atLimit);
  // One blank line more, so nothing but the size can be the reason for refusal.
  const fs::path big = Write("too-big.txt", atLimit + "\n");
  const fs::path unreadable = Write("unreadable.txt", "wait 0\n");
  fs::permissions(unreadable, fs::perms::none);

  struct Case {
    std::string path;
    const char* reason;  // nullptr: loads
  };
  // /dev/zero never ends, so it has to be turned down for its kind, not read until the limit.
  std::vector<Case> cases = {
      {good.string(), nullptr},
      {"", "is not a readable regular file"},
      {dir_.string(), "is not a readable regular file"},
      {"/dev/zero", "is not a readable regular file"},
      {(dir_ / "missing.txt").string(), "is not a readable regular file"},
      {big.string(), "longer than 1 MiB"},
  };
  // Root reads files whatever their permissions say.
  if (geteuid() != 0) cases.push_back({unreadable.string(), "is not a readable regular file"});
  for (const auto& c : cases) {
    ScriptRunner runner;
    const auto error = runner.Load(c.path);
    if (!c.reason) {
      EXPECT_FALSE(error.has_value()) << c.path << ": " << error.value_or("");
      continue;
    }
    ASSERT_TRUE(error.has_value()) << c.path;
    EXPECT_NE(error->find('"' + c.path + '"'), std::string::npos) << *error;
    EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
  }
}

TEST(ScriptRunner, KnowsWhichCommandsItUses) {
  ScriptRunner runner;
  ASSERT_FALSE(runner.LoadText("# state would be a comment here\nwait 0\nquit\n", "t.txt").has_value());
  EXPECT_TRUE(runner.Uses("wait"));
  EXPECT_TRUE(runner.Uses("quit"));
  EXPECT_FALSE(runner.Uses("state"));
}

// A stored string of bytes that are not UTF-8 (P, C3 FF, '(') prints with
// replacement characters instead of ending the run.
TEST(ScriptRunner, StatePrintsStringsThatAreNotUtf8WithReplacementCharacters) {
  // C3 opens a two-byte sequence that FF cannot continue, so each is replaced on its own and two
  // replacement characters are expected.
  StateReport::Add("test-nickname", [](nlohmann::json& out) { out["nickname"] = std::string("P\xC3\xFF(", 4); });
  ScriptRunner runner;
  ASSERT_FALSE(runner.LoadText("state\n", "t.txt").has_value());
  ::testing::internal::CaptureStdout();
  const auto outcome = runner.Tick(0.0f);
  // Ends the capture before any check runs, so failure messages still reach the console.
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // The report outlives this test, so the name is given a callback that writes nothing.
  StateReport::Add("test-nickname", [](nlohmann::json&) {});
  EXPECT_EQ(outcome, ScriptRunner::Outcome::Finished);
  EXPECT_NE(printed.find("\"nickname\":\"P\xEF\xBF\xBD\xEF\xBF\xBD(\""), std::string::npos) << printed;
  // The output must be a single JSON document with no other text around it.
  EXPECT_TRUE(nlohmann::json::accept(printed));
}

TEST(ScriptCommands, EveryCoreCommandDescribesItself) {
  RegisterCoreScriptCommands();
  for (const auto& command : ScriptCommands::Usage()) {
    EXPECT_FALSE(command.description.empty()) << command.synopsis;
    EXPECT_EQ(command.description.find('\n'), std::string::npos) << command.synopsis;
  }
}

}  // namespace
}  // namespace platform
