// LogLines: the log lines written while it lives, for tests that expect a
// quoted message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"

struct LogLines {
  LogLines() {
    token = platform::log::AddSink([this](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogLines() { platform::log::RemoveSink(token); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  /// Lines that contain `text`.
  int Count(std::string_view text) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::uint64_t token = 0;
  std::vector<std::string> lines;
};
