// The tuning asset: any text is settings or one clear error.
#include "core/settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  (void)HyperCasual::Core::Settings::Parse(fuzz::Text(data, size), "fuzz.asset");
  return 0;
}
