/*
 * Drives the analytics file sink and the local social service and checks what they leave behind:
 * JSON lines on disk, log messages and counters. The sink tests report events, flush or destroy
 * the sink, then read the file back and parse its lines. Where a test depends on the write at
 * destruction, the sink lives in an inner scope that ends before the file is read. The social test
 * uses no file; it needs a World, because the start is carried out by a later frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.h"
#include "platform/analytics/social.h"
#include "platform/log/log.h"
#include "tests/support/world.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// A fresh, empty folder per test.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("knifeline_analytics_" + name);
  // The sink appends, so lines left by an earlier run would break the counts below. The folder is
  // not made again here: Open has to create it.
  fs::remove_all(dir);
  return dir;
}

// A file that does not exist gives an empty list, since the first getline fails. A raw line break
// inside an event would show up as an extra line.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsFile, LinesKeepParameterOrderTypesAndAwkwardText) {
  const fs::path dir = FreshDir("roundtrip");
  // The line break is the dangerous part: written unescaped, it would split one event over two
  // lines and the count of 3 would fail.
  const std::string awkward = "say \"hi\"\nnext line\ttab \\ back, Ñandú ✓ 🔪";
  {
    // A fixed clock makes "t" predictable, so the start of the line can be compared as plain text.
    AnalyticsFile sink([] { return std::int64_t{1718000000}; });
    ASSERT_TRUE(sink.Open(dir));
    // The key reported last starts with "a" so that a writer which sorts its keys would move it to
    // the front and fail the order check.
    sink.Report("level_finish", {{"level_number", 7},
                                 {"level_name", "stage_7_city"},
                                 {"level_random", false},
                                 {"result", "win"},
                                 {"low", INT32_MIN},
                                 {"high", INT32_MAX},
                                 {"connection", true},
                                 {"a_last_key", awkward}});
    sink.Report("rate_us", {});
    // The literal is split after \xfe because "c" and "d" are hex digits and would otherwise be
    // read as part of the escape.
    sink.Report("bad \"name\"\n", {{"not_utf8", std::string("ab\xff\xfe" "cd")}});
    ASSERT_TRUE(sink.Flush());
  }
  const std::vector<std::string> lines = ReadLines(dir / AnalyticsFile::kFileName);
  ASSERT_EQ(lines.size(), 3u);

  // ordered_json keeps the order found in the file. Plain nlohmann::json sorts its keys and would
  // hide a wrong order.
  const ordered_json first = ordered_json::parse(lines[0]);
  EXPECT_EQ(first["t"], 1718000000);
  EXPECT_EQ(first["event"], "level_finish");
  std::vector<std::string> keys;
  for (const auto& [key, value] : first["params"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_number", "level_name", "level_random", "result", "low", "high",
                                            "connection", "a_last_key"}));
  const ordered_json& p = first["params"];
  EXPECT_TRUE(p["level_number"].is_number_integer());
  EXPECT_EQ(p["level_number"], 7);
  EXPECT_TRUE(p["level_name"].is_string());  // a literal stays a string, not a bool
  EXPECT_TRUE(p["level_random"].is_boolean());
  EXPECT_EQ(p["level_random"], false);
  EXPECT_EQ(p["low"], INT32_MIN);
  EXPECT_EQ(p["high"], INT32_MAX);
  EXPECT_EQ(p["a_last_key"], awkward);
  // Top-level order is fixed too: t, event, params.
  EXPECT_EQ(lines[0].rfind("{\"t\":1718000000,\"event\":\"level_finish\",\"params\":{", 0), 0u) << lines[0];

  const ordered_json second = ordered_json::parse(lines[1]);
  // An event without parameters still carries an empty object, not null or a missing key.
  EXPECT_TRUE(second["params"].is_object());
  EXPECT_TRUE(second["params"].empty());

  const ordered_json third = ordered_json::parse(lines[2]);
  EXPECT_EQ(third["event"], "bad \"name\"\n");
  // 0xFF and 0xFE cannot occur in UTF-8. Each is replaced on its own, so two bad bytes become two
  // three-byte sequences, and the text on both sides survives.
  EXPECT_EQ(third["params"]["not_utf8"], "ab\xEF\xBF\xBD\xEF\xBF\xBD" "cd");  // replacement characters
}

TEST(AnalyticsFile, EventsReachTheFileOnFlushOrAtTheEndAndAppend) {
  const fs::path dir = FreshDir("buffering");
  const fs::path file = dir / AnalyticsFile::kFileName;
  log::Capture log;
  {
    AnalyticsFile sink;
    sink.Report("early", {{"n", 1}});
    EXPECT_FALSE(sink.Flush());  // no folder yet: kept, and said so
    EXPECT_TRUE(log.Contains("wait for the data folder"));
    EXPECT_EQ(sink.BufferedCount(), 1u);

    ASSERT_TRUE(sink.Open(dir));
    sink.Report("second", {});
    // Neither Open nor Report writes: "early" and "second" are both still in memory until the
    // Flush below puts them in the file in the order reported.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(sink.Flush());
    EXPECT_EQ(ReadLines(file).size(), 2u);
    // No Flush follows, so this event reaches the file only through the sink's destruction at the
    // end of the scope.
    sink.Report("at_exit", {});
  }
  {
    // A second sink on the same folder stands for the next run of the program. It must add to the
    // file and not truncate it.
    AnalyticsFile again;
    ASSERT_TRUE(again.Open(dir));
    again.Report("next_run", {});
  }
  std::vector<std::string> events;
  for (const std::string& line : ReadLines(file)) events.push_back(ordered_json::parse(line)["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"early", "second", "at_exit", "next_run"}));
}

TEST(AnalyticsFile, AFolderThatCannotBeCreatedIsReported) {
  const fs::path dir = FreshDir("blocked");
  fs::create_directories(dir);
  // A regular file sits where a parent folder is needed, so "sub" cannot be created below it. The
  // temporary stream closes at the end of this statement, before Open is tried.
  std::ofstream(dir / "file") << "x";
  log::Capture log;
  AnalyticsFile sink;
  EXPECT_FALSE(sink.Open(dir / "file" / "sub"));
  EXPECT_TRUE(log.Contains("cannot create the data folder"));
}

TEST(LocalSocialService, StartsOnTheNextFrameAndTakesActivationsOnlyOnceStarted) {
  testing::World world;
  log::Capture log;
  LocalSocialService social;
  // Refused with a log line and not kept for later: the final count of 1 comes from the callback
  // alone.
  social.ReportAppActivation();
  EXPECT_TRUE(log.Contains("before the service started"));

  int started = 0;
  social.Start([&] {
    ++started;
    // Reporting from inside the callback must count, so the service has to regard itself as
    // started before it calls back.
    social.ReportAppActivation();
  });
  // Had this empty callback replaced the first one, the counter would stay at 0.
  social.Start({});  // a second start changes nothing
  EXPECT_FALSE(social.IsStarted());
  EXPECT_EQ(started, 0);
  world.Frame();
  EXPECT_TRUE(social.IsStarted());
  // More frames after the start show that the callback runs once and not on every frame.
  world.Simulate(1.0f);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(social.activationCount(), 1);
  EXPECT_EQ(log.Count("social: starting"), 1);
  EXPECT_EQ(log.Count("social: started"), 1);
  EXPECT_EQ(log.Count("social: app activated"), 1);
}

}  // namespace
}  // namespace platform
