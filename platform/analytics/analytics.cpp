/*
 * Formats each event as a JSON line at the moment it is reported and holds it in memory until a
 * flush appends the whole batch to one file. Opening only prepares the folder and the path; the
 * file itself is first touched by a flush. The buffer is emptied only after writing, syncing and
 * closing have all succeeded. The static Analytics calls reach whichever service sits in the
 * shared slot.
 */
#include "platform/analytics/analytics.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/analytics/service_slot.h"
#include "platform/log/log.h"

namespace platform {
namespace {

std::int64_t SystemUnixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<AnalyticsService>& Installed() { return detail::ServiceSlot<AnalyticsService, AnalyticsFile>(); }

}  // namespace

AnalyticsFile::AnalyticsFile(UnixClock clock) : clock_(clock ? std::move(clock) : UnixClock(SystemUnixSeconds)) {}

AnalyticsFile::~AnalyticsFile() {
  // Without a folder there is nowhere to write, so events still waiting then are dropped here
  // without a log line.
  if (!buffered_.empty() && !path_.empty()) Flush();
}

bool AnalyticsFile::Open(const std::filesystem::path& dataDir) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    log::Error("analytics: cannot create the data folder \"{}\": {}", dataDir.string(), error.message());
    return false;
  }
  path_ = dataDir / kFileName;
  return true;
}

std::string AnalyticsFile::Line(std::int64_t unixSeconds, std::string_view event, const AnalyticsParams& params) {
  nlohmann::ordered_json line;
  line["t"] = unixSeconds;
  line["event"] = event;
  // `out` points into `line`, whose members ordered_json keeps in a vector: adding another key to
  // `line` after this could leave the reference dangling.
  nlohmann::ordered_json& out = line["params"] = nlohmann::ordered_json::object();
  for (const AnalyticsParam& param : params)
    std::visit([&](const auto& value) { out[param.key] = value; }, param.value);
  // Text that is not UTF-8 is written with replacement characters, not dropped.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsFile::Report(std::string_view event, const AnalyticsParams& params) {
  buffered_.push_back(Line(clock_(), event, params));
}

bool AnalyticsFile::Flush() {
  if (buffered_.empty()) return true;
  if (path_.empty()) {
    log::Error("analytics: {} events wait for the data folder (SetDataDir was not called)", buffered_.size());
    return false;
  }
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (!file) {
    log::Error("analytics: cannot open \"{}\" for appending; {} events kept for the next flush", path_.string(),
               buffered_.size());
    return false;
  }
  std::string text;
  for (const std::string& line : buffered_) text += line + '\n';
  // The checks run in order and stop at the first failure: fflush hands the text to the system,
  // then fsync asks for it to reach the disk. fclose below runs either way, so the handle is not
  // leaked.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                       ::fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    // Part of the text may be on disk; keeping it all risks a repeated line,
    // dropping it risks a lost one. A repeat is the smaller harm.
    log::Error("analytics: writing \"{}\" failed; {} events kept for the next flush", path_.string(),
               buffered_.size());
    return false;
  }
  buffered_.clear();
  return true;
}

AnalyticsService& Analytics::Get() { return *Installed(); }

void Analytics::Use(std::unique_ptr<AnalyticsService> service) {
  Installed().reset();  // the old one flushes first
  // The slot refills itself when empty, so this call first makes a default AnalyticsFile, which
  // the assignment replaces. Passing null leaves the slot empty, and the next Get makes a local
  // service again.
  Installed() = std::move(service);
}

bool Analytics::SetDataDir(const std::filesystem::path& dataDir) {
  auto* file = dynamic_cast<AnalyticsFile*>(&Get());
  return file && file->Open(dataDir);
}

}  // namespace platform
