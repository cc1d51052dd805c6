// The upgrade list file: any text is a list or one clear error.
#include "progression/upgrade.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  (void)UpgradeList::Parse(fuzz::Text(data, size), "fuzz.upgrades");
  return 0;
}
