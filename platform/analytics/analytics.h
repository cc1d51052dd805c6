// Analytics: named events with an ordered list of parameters, handed to an
// analytics service.
//
// Models: an event is a name and parameters in the order the caller gives
// them, each a key and a string, 32-bit integer or boolean. The service
// buffers events and sends them on Flush (the game flushes after level
// events) and when the process ends. The local service, AnalyticsFile,
// appends one JSON line per event to DATA_DIR/analytics.jsonl:
//   {"t": 1718000000, "event": "level_start", "params": {"level_number": 3, ...}}
// with "t" in whole unix seconds and the parameters in the caller's order.
// Events reported before the data folder is set wait in memory for it.
// Use:
//   Analytics::SetDataDir(dataDir);                        // app start-up
//   Analytics::Report("rate_us", {{"show_reason", "new_version"}, {"rate_result", 4}});
//   Analytics::Flush();
// A phone build installs a forwarding service with Analytics::Use().
// Does NOT: send anything over the network, sample, deduplicate keys (a key
// given twice keeps its first place and its last value), or write the
// "Events sended:" log lines (the game's senders do).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::string, std::int32_t, bool>;

struct AnalyticsParam {
  std::string key;
  AnalyticsValue value;

  // Literals pick the intended type: "x" is a string, not a bool.
  AnalyticsParam(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  AnalyticsParam(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  AnalyticsParam(std::string k, std::int32_t v) : key(std::move(k)), value(v) {}
  AnalyticsParam(std::string k, bool v) : key(std::move(k)), value(v) {}
};
using AnalyticsParams = std::vector<AnalyticsParam>;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Report(std::string_view event, const AnalyticsParams& params) = 0;
  /// Sends the buffered events now; false when they could not be sent (they
  /// stay buffered for the next flush).
  virtual bool Flush() = 0;
};

/// The local service: one JSON line per event in DATA_DIR/analytics.jsonl.
class AnalyticsFile final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  /// Seconds since 1970 for "t"; the system clock when empty.
  using UnixClock = std::function<std::int64_t()>;

  explicit AnalyticsFile(UnixClock clock = {});
  /// Flushes what is buffered.
  ~AnalyticsFile() override;

  /// Creates the folder if missing; later flushes append to its file.
  /// Returns false (and logs) when the folder cannot be created.
  bool Open(const std::filesystem::path& dataDir);
  /// Empty until Open succeeds.
  const std::filesystem::path& FilePath() const { return path_; }

  void Report(std::string_view event, const AnalyticsParams& params) override;
  /// Appends the buffered lines and syncs the file; false (logged) without
  /// a folder or when writing fails.
  bool Flush() override;
  std::size_t BufferedCount() const { return buffered_.size(); }

  /// The line an event becomes (no trailing newline).
  static std::string Line(std::int64_t unixSeconds, std::string_view event, const AnalyticsParams& params);

 private:
  UnixClock clock_;
  std::filesystem::path path_;
  std::vector<std::string> buffered_;
};

/// The process's analytics service (an AnalyticsFile until Use is called).
class Analytics {
 public:
  static AnalyticsService& Get();
  static void Use(std::unique_ptr<AnalyticsService> service);
  /// Opens the local service's file in `dataDir`. False when the folder
  /// cannot be created, or when another service is installed (it keeps no
  /// folder).
  static bool SetDataDir(const std::filesystem::path& dataDir);
  static void Report(std::string_view event, const AnalyticsParams& params) { Get().Report(event, params); }
  static bool Flush() { return Get().Flush(); }
};

}  // namespace platform
