// Game and engine log.
//
// Models: two levels (information and error), written to standard error and,
// once SetFile() is called, appended to a file as well. Sinks can be added to
// see every line (the script runner's expect-log and the tests use this).
// Use: log::Info("Events sended: {}", name); log::Error(...).
// Does not: filter by category, rotate files or buffer across a crash (each
// line is flushed as it is written).
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { Info, Error };

using Sink = std::function<void(Level, std::string_view line)>;

/// Writes one line (no trailing newline needed) at the given level.
void Write(Level level, std::string_view line);

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Also appends every line to `path`. Returns false (and logs) when the file
/// cannot be opened. An empty path closes the file.
bool SetFile(const std::string& path);

/// When false, nothing goes to standard error (sinks and the file still get lines).
void SetEchoToStderr(bool echo);

/// Adds a sink; returns a token for RemoveSink.
std::uint64_t AddSink(Sink sink);
void RemoveSink(std::uint64_t token);

/// Test hook: collects the lines written while it lives.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  /// True when some captured line contains `text`.
  bool Contains(std::string_view text) const;
  /// Number of captured lines that contain `text`.
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::uint64_t token_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace platform::log
