// The stored form of the running counters ("UICounters"): per counter
// "name+value+savetime/", the value a whole number, the save time Unix
// seconds as decimal text.
// Reading never trusts the store: an entry that is not three parts with a
// finite value is logged and skipped, and a restored value is held within
// 0..total; a save time ahead of now (a clock set back) counts as no time
// passed, so a counter neither goes below zero nor runs for ever.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StoredCounter {
  std::string name;
  float value = 0.0f;
  std::string stamp;
  friend bool operator==(const StoredCounter&, const StoredCounter&) = default;
};

/// The readable entries of a stored text, in order.
std::vector<StoredCounter> ReadStoredCounters(std::string_view text);
/// One entry, the value truncated to a whole number.
std::string WriteStoredCounter(const std::string& name, float value, const std::string& stamp);
/// A finite number, or nothing.
std::optional<double> ReadStoredNumber(std::string_view text);
/// What a restored counter starts at: its stored value, less the time since
/// `stamp` when it counts the time the game was closed, within 0..total.
float RestoredValue(float total, float value, std::string_view stamp, double now, bool countsClosedTime);
