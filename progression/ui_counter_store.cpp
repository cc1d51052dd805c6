/*
 * Turns running counters into text and back. Reading splits the text into entries and these into
 * parts, and drops entries whose value is unusable; the time part is kept as text and parsed only
 * in RestoredValue, which works out the starting value.
 */
#include "progression/ui_counter_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/log/log.h"

using namespace platform;

namespace {

// Keeps empty parts, so "a+5+" gives three parts, the last one empty, and the trailing slash of a
// stored text gives an empty entry that the reader skips.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t to = std::min(text.find(at, from), text.size());
    parts.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

}  // namespace

std::optional<double> ReadStoredNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Rejects trailing characters such as "12x", and also infinity and NaN, which from_chars
  // accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<StoredCounter> ReadStoredCounters(std::string_view text) {
  std::vector<StoredCounter> out;
  if (text.empty()) return out;
  for (std::string_view entry : Split(text, '/')) {
    if (entry.empty()) continue;
    const std::vector<std::string_view> parts = Split(entry, '+');
    const std::optional<double> value = parts.size() == 3 ? ReadStoredNumber(parts[1]) : std::nullopt;
    // Beyond a float's range a count means nothing: the entry is damaged.
    if (!value || std::abs(*value) > 1e30) {
      log::Error("Stored counter \"{}\" is not name+value+time; skipped", entry);
      continue;
    }
    out.push_back({std::string(parts[0]), static_cast<float>(*value), std::string(parts[2])});
  }
  return out;
}

std::string WriteStoredCounter(const std::string& name, float value, const std::string& stamp) {
  // The clamp keeps the cast within the integer's range. The name is written as it is, so it must
  // contain neither + nor /.
  return fmt::format("{}+{}+{}/", name, static_cast<long long>(std::clamp(value, -1e18f, 1e18f)), stamp);
}

// With total 600, value 300, stamp 1000 and now 1120, a counter that counts closed time starts at
// 180. An unreadable stamp takes nothing off.
float RestoredValue(float total, float value, std::string_view stamp, double now, bool countsClosedTime) {
  double left = value;
  if (countsClosedTime) {
    const std::optional<double> saved = ReadStoredNumber(stamp);
    left -= std::max(saved ? now - *saved : 0.0, 0.0);
  }
  return static_cast<float>(std::clamp(left, 0.0, static_cast<double>(std::max(total, 0.0f))));
}
