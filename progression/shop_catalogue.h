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
// Reading checks the names (each once, storable, one "default") and needs
// nothing of the game: the shop resolves each skin's knife template and
// pictures when it makes its tiles (UIShopItem).
// Does not: hold ownership; the shop's copies of the items do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/result.h"
#include "platform/math/types.h"
#include "platform/scene/reflect.h"

class ShopCatalogue {
 public:
  enum class ButtonsType { FreeSkinAD = 0, FreeMoneysAD = 1, Hidden = 2 };

  /// One skin as the designers list it.
  struct Skin {
    std::string id;     ///< art and template id: "kitchen", "cleaver", ...
    std::string name;   ///< stored name; the id when left empty
    std::string title;  ///< shown on the tile and under the stand
    std::string fallbackPrefab;  ///< knife used while Knives/Skins/<id> is missing
    bool onlyForVideo = false;
    int requiredWatchedVideos = 0;
    bool onlyForPassedLevel = false;
    int requiredLevelToPass = 0;
    platform::Vec3 iconRotation{0.0f};  ///< degrees
    float iconScale = 1.0f;
    float previewScale = 1.0f;
    float weight = 0.0f;  ///< among candidates of a pick, the lowest wins
    void Reflect(platform::FieldVisitor& v);
  };

  struct Page {
    std::string pageName;
    platform::Color pageColor{1.0f, 1.0f, 1.0f, 1.0f};
    ButtonsType buttonsType = ButtonsType::FreeSkinAD;
    std::vector<int> price;
    std::vector<Skin> items;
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
  /// Reads a catalogue (names must be unique, one skin named "default"); the
  /// error names the file and the JSON pointer.
  static platform::Result<std::shared_ptr<const ShopCatalogue>> Parse(std::string_view text, const std::string& file);
};

KNIFELINE_ENUM_NAMES(ShopCatalogue::ButtonsType, "FreeSkinAD", "FreeMoneysAD", "Hidden")
