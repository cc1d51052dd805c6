// The service settings file: any text is settings or one clear error.
#include "services/service_settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  (void)ServiceSettings::Parse(fuzz::Text(data, size), "fuzz.config");
  return 0;
}
