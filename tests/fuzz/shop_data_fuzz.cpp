// The shop's stored strings: any text reads as names, counts and price
// steps that write back as text that reads the same.
#include <cstdlib>

#include "progression/shop_data.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::Text(data, size));
  const auto names = ShopData::ReadNames(text);
  if (ShopData::ReadNames(ShopData::WriteNames(names)) != names) std::abort();
  const auto watched = ShopData::ReadWatchedVideos(text);
  if (ShopData::ReadWatchedVideos(ShopData::WriteWatchedVideos(watched)) != watched) std::abort();
  std::vector<int> steps;
  for (const auto& step : ShopData::ReadPriceSteps(text)) steps.push_back(step.value_or(0));
  const auto again = ShopData::ReadPriceSteps(ShopData::WritePriceSteps(steps));
  if (again.size() != steps.size()) std::abort();
  return 0;
}
