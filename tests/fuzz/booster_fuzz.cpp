// The booster files: any text is a booster whose names can be stored, or one
// clear error.
#include <cstdlib>

#include "progression/booster_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  auto booster = ParseBoosterFile(fuzz::Text(data, size), "fuzz.booster", "Fuzz");
  if (booster && ((*booster)->boosterName.empty() || (*booster)->name.find_first_of("+/") != std::string::npos))
    std::abort();
  return 0;
}
