// ShopCatalogue: the shop's data file (Shop/Catalogue.shop, JSON): the
// categories (tabs), each a list of pages, each with its skins in tile
// order, its coin prices and the free-video button it offers.
//
// Example:
//   {"categories": [{"categoryName": "Knives", "pages": [
//     {"pageName": "Classic", "pageColor": "#F59E0B", "buttonsType": "FreeMoneysAD",
//      "price": [0, 150, 300], "items": [{"id": "kitchen", "name": "default"}, {"id": "cleaver"}]}]}]}
// Prices: successive purchases on a page cost price[0], price[1], ...; once
// the list is used up every further one costs the last price.
// Loading resolves each skin's knife template and pictures (UIShopItem).
// Does not: hold ownership; the shop's copies of the items do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/result.h"
#include "platform/math/types.h"
#include "platform/scene/reflect.h"
#include "progression/ui_shop_item.h"

class ShopCatalogue {
 public:
  enum class ButtonsType { FreeSkinAD = 0, FreeMoneysAD = 1, Hidden = 2 };

  struct Page {
    std::string pageName;
    platform::Color pageColor{1.0f, 1.0f, 1.0f, 1.0f};
    ButtonsType buttonsType = ButtonsType::FreeSkinAD;
    std::vector<int> price;
    std::vector<UIShopItem> items;
    void Reflect(platform::FieldVisitor& v);
  };

  struct Category {
    std::string categoryName;
    std::vector<Page> pages;
    void Reflect(platform::FieldVisitor& v);
  };

  bool shareCategoriesSelectedItem = true;
  std::vector<Category> categories;
  void Reflect(platform::FieldVisitor& v);

  /// The price of the purchase at `step` on `page`: the last price once the
  /// list is used up, 0 for a page without prices.
  static int PriceAt(const Page& page, int step);

  static void RegisterLoader();
  /// Reads a catalogue (names must be unique, one skin named "default") and
  /// resolves its skins; the error names the file and the JSON pointer.
  static platform::Result<std::shared_ptr<const ShopCatalogue>> Parse(std::string_view text, const std::string& file,
                                                                      bool resolve = true);
};

KNIFELINE_ENUM_NAMES(ShopCatalogue::ButtonsType, "FreeSkinAD", "FreeMoneysAD", "Hidden")
