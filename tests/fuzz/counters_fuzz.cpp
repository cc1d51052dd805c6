// The stored counters: any text reads as entries that write back as text
// that reads the same, and every restored value stays within its bounds.
#include <cmath>
#include <cstdlib>

#include "progression/ui_counter_store.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  const std::string text(fuzz::Text(data, size));
  std::string again;
  std::vector<StoredCounter> whole;
  for (const StoredCounter& entry : ReadStoredCounters(text)) {
    for (bool closed : {false, true}) {
      const float v = RestoredValue(60.0f, entry.value, entry.stamp, 1.8e9, closed);
      if (!(v >= 0.0f && v <= 60.0f)) std::abort();
    }
    // Names and stamps that hold no separator round-trip; the value as a whole number.
    if (entry.name.find_first_of("+/") != std::string::npos || entry.stamp.find_first_of("+/") != std::string::npos)
      std::abort();
    StoredCounter truncated = entry;
    truncated.value = static_cast<float>(static_cast<long long>(std::fmax(std::fmin(entry.value, 1e18f), -1e18f)));
    whole.push_back(truncated);
    again += WriteStoredCounter(entry.name, entry.value, entry.stamp);
  }
  if (ReadStoredCounters(again) != whole) std::abort();
  return 0;
}
