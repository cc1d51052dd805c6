/*
 * Sends each line to standard error, an optional file and the registered sinks. One mutex guards
 * the shared state; Write prints and copies the sink list under it, then calls the sinks after
 * releasing it, so a sink may itself log. Capture is a sink that lasts as long as its object.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <mutex>

namespace platform::log {
namespace {

struct State {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool echo = true;
  std::uint64_t nextToken = 1;
  std::vector<std::pair<std::uint64_t, Sink>> sinks;
};

State& GetState() {
  // Built on first use, so logging also works from the initialisers of other static objects.
  static State state;
  return state;
}

}  // namespace

void Write(Level level, std::string_view line) {
  State& s = GetState();
  std::vector<std::pair<std::uint64_t, Sink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    const char* prefix = level == Level::Error ? "[error] " : "[info] ";
    if (s.echo) {
      // The precision gives the length because a string_view need not end in a null character.
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
      std::fflush(s.file);
    }
    sinks = s.sinks;  // a sink may add or remove sinks while it runs
  }
  for (auto& [token, sink] : sinks) sink(level, line);
}

bool SetFile(const std::string& path) {
  State& s = GetState();
  {
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    if (s.file) return true;
  }
  // Error() locks the same non-recursive mutex through Write, so it must run after the block above
  // has released it.
  Error("Cannot open log file \"{}\"", path);
  return false;
}

void SetEchoToStderr(bool echo) {
  std::lock_guard lock(GetState().mutex);
  GetState().echo = echo;
}

std::uint64_t AddSink(Sink sink) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  // Tokens start at 1 and count up, so removing a sink does not free its token for another.
  std::uint64_t token = s.nextToken++;
  s.sinks.emplace_back(token, std::move(sink));
  return token;
}

void RemoveSink(std::uint64_t token) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [token](const auto& entry) { return entry.first == token; });
}

Capture::Capture() {
  // The sink holds this object's address, so it must be removed before the object goes away.
  token_ = AddSink([this](Level, std::string_view line) { lines_.emplace_back(line); });
}

Capture::~Capture() { RemoveSink(token_); }

bool Capture::Contains(std::string_view text) const { return Count(text) > 0; }

int Capture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace platform::log
