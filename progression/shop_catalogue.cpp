/*
 * Reads the shop's catalogue into categories, pages and skins, and answers what a purchase on a
 * page costs. Parse fills the whole record first, then walks every skin to settle its stored name,
 * check it and, if asked, resolve its assets. Any error abandons the whole catalogue, so a loaded
 * one has passed all the checks.
 */
#include "progression/shop_catalogue.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "platform/assets/field_json.h"
#include "platform/assets/resources.h"

using namespace platform;

void ShopCatalogue::Page::Reflect(FieldVisitor& v) {
  Field(v, "pageName", pageName);
  ColorField(v, "pageColor", pageColor);
  Field(v, "buttonsType", buttonsType);
  Field(v, "price", price);
  Field(v, "items", items);
}

void ShopCatalogue::Category::Reflect(FieldVisitor& v) {
  Field(v, "categoryName", categoryName);
  Field(v, "pages", pages);
}

void ShopCatalogue::Reflect(FieldVisitor& v) {
  Field(v, "shareCategoriesSelectedItem", shareCategoriesSelectedItem);
  Field(v, "categories", categories);
}

int ShopCatalogue::PriceAt(const Page& page, int step) {
  if (page.price.empty()) return 0;
  const int last = static_cast<int>(page.price.size()) - 1;
  // With prices 0, 150, 300, step 1 costs 150 and step 5 costs 300; a negative step costs the
  // first price.
  return page.price[static_cast<std::size_t>(std::clamp(step, 0, last))];
}

void ShopCatalogue::RegisterLoader() {
  Resources::RegisterLoader<ShopCatalogue>(
      "ShopCatalogue", ".shop", [](const AssetSource& source) -> Result<std::shared_ptr<const ShopCatalogue>> {
        auto text = Resources::ReadFile(source.file);
        if (!text) return text.error();
        return Parse(*text, source.file);
      });
}

// With `resolve` false the names are still checked and filled in, but no skin's Resolve is called.
Result<std::shared_ptr<const ShopCatalogue>> ShopCatalogue::Parse(std::string_view text, const std::string& file,
                                                                 bool resolve) {
  auto json = ParseJson(text, file);
  if (!json) return json.error();
  auto catalogue = std::make_shared<ShopCatalogue>();
  FieldReader reader{file};
  if (Status status = reader.ReadRecord(*json, *catalogue); !status) return status.error();

  // Names are what the store keeps: each must be one the stored strings can
  // hold, and appear once.
  std::set<std::string> names;
  bool hasDefault = false;
  for (std::size_t c = 0; c < catalogue->categories.size(); ++c) {
    Category& category = catalogue->categories[c];
    if (category.categoryName.empty())
      return Error{file, fmt::format("/categories/{}/categoryName", c), "a category needs a name"};
    for (std::size_t p = 0; p < category.pages.size(); ++p) {
      for (std::size_t i = 0; i < category.pages[p].items.size(); ++i) {
        UIShopItem& item = category.pages[p].items[i];
        const std::string at = fmt::format("/categories/{}/pages/{}/items/{}", c, p, i);
        if (item.id.empty()) return Error{file, at + "/id", "a skin needs an id"};
        // The id stands in for a missing name: "cleaver" alone is stored as "cleaver", while id
        // "kitchen" with name "default" is stored as "default". Uniqueness is judged on this
        // result, not on the id.
        const std::string stored = item.name.empty() ? item.id : item.name;
        if (stored.find_first_of(",&") != std::string::npos || stored.size() > 64)
          return Error{file, at, fmt::format("\"{}\" cannot be stored (no ',' or '&', at most 64 characters)", stored)};
        if (!names.insert(stored).second) return Error{file, at, fmt::format("\"{}\" is listed twice", stored)};
        // Written back before Resolve, so from here on the item's name is never empty.
        item.name = stored;
        hasDefault = hasDefault || stored == "default";
        if (resolve) item.Resolve();
      }
    }
  }
  // A catalogue with no categories passes without a default skin.
  if (!catalogue->categories.empty() && !hasDefault)
    return Error{file, "/categories", "one skin must be named \"default\" (owned and selected on a fresh start)"};
  return std::shared_ptr<const ShopCatalogue>(std::move(catalogue));
}
