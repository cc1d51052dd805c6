// A name list file: any text reads as entries without line breaks or empty
// ones, and the entries written one a line read back the same.
#include <cstdlib>

#include "tests/fuzz/fuzz_support.h"
#include "ui/names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  const auto entries = Names::SplitLines(text);
  std::string again;
  for (const std::string& entry : entries) {
    if (entry.empty() || entry.find('\n') != std::string::npos || entry.back() == '\r') std::abort();
    again += entry + "\n";
  }
  if (Names::SplitLines(again) != entries) std::abort();
  return 0;
}
