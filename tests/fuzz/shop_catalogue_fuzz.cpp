// The shop's catalogue: any text is a catalogue or one clear error, and a
// catalogue it accepts only names skins the stored strings can keep: each
// once, one of them "default", read back as written; no price below 0.
#include <cstdlib>
#include <set>

#include "progression/shop_catalogue.h"
#include "progression/shop_data.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = fuzz::Start();
  (void)ready;
  auto catalogue = ShopCatalogue::Parse(fuzz::Text(data, size), "fuzz.shop");
  if (!catalogue) return 0;
  std::set<std::string> names;
  for (const ShopCatalogue::Category& category : (*catalogue)->categories) {
    for (const ShopCatalogue::Page& page : category.pages) {
      for (int step = -1; step <= static_cast<int>(page.price.size()) + 1; ++step)
        if (ShopCatalogue::PriceAt(page, step) < 0) std::abort();
      for (const ShopCatalogue::Skin& skin : page.items) {
        if (!ShopData::IsValidName(skin.name) || !names.insert(skin.name).second) std::abort();
        if (ShopData::ReadNames(ShopData::WriteNames({skin.name})) != std::vector<std::string>{skin.name}) std::abort();
      }
    }
  }
  if (!(*catalogue)->categories.empty() && !names.count("default")) std::abort();
  return 0;
}
