// The shop's stored strings: exact formats, and what damaged or foreign
// strings read as.
#include <gtest/gtest.h>

#include "progression/shop_data.h"

namespace {

using ShopData::WatchedVideos;

TEST(ShopData, WrittenStringsReadBackUnchanged) {
  // Mixed case and an inner space come back untouched, so names are compared exactly as stored.
  const std::vector<std::string> names = {"default", "cleaver", "Golden DRAGON"};
  // The writer ends the last name with a comma too. The reader therefore takes nothing after the
  // final comma as an entry, and an empty list can be stored as an empty string.
  EXPECT_EQ(ShopData::WriteNames(names), "default,cleaver,Golden DRAGON,");
  EXPECT_EQ(ShopData::ReadNames(ShopData::WriteNames(names)), names);
  EXPECT_EQ(ShopData::WriteNames({}), "");

  const std::vector<WatchedVideos> watched = {{"scimitar", 1}, {"trident", 3}};
  EXPECT_EQ(ShopData::WriteWatchedVideos(watched), "scimitar&1,trident&3,");
  EXPECT_EQ(ShopData::ReadWatchedVideos(ShopData::WriteWatchedVideos(watched)), watched);

  EXPECT_EQ(ShopData::WritePriceSteps({1, 0, 12}), "1,0,12,");
  EXPECT_EQ(ShopData::ReadPriceSteps("1,0,12,"), (std::vector<std::optional<int>>{1, 0, 12}));
}

TEST(ShopData, DamagedNamesKeepWhatIsReadable) {
  struct Case {
    const char* stored;
    std::vector<std::string> names;
  };
  // A bad piece costs only itself and the names around it stay. A repeated name is kept once, at
  // its first place, so "default,cleaver,default," gives two names.
  const Case cases[] = {
      {"", {}},
      {",", {}},
      {"default", {"default"}},                       // no trailing separator
      {"default,,cleaver,", {"default", "cleaver"}},  // an empty piece
      {"default,cleaver,default,", {"default", "cleaver"}},
      {"default,kun&ai,\x01x,kunai", {"default", "kunai"}},  // separators and control characters
      {"default,\xC3\xA9p\xC3\xA9\x65,", {"default"}},       // not ASCII
      {"default,nosuchskin,", {"default", "nosuchskin"}},     // unknown here: kept for the shop to decide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ShopData::ReadNames(c.stored), c.names);
  }
  // The piece of 65 letters is dropped for its length while the "a" behind it is kept. It is
  // checked outside the table because its string is built at run time.
  EXPECT_TRUE(ShopData::ReadNames(std::string(65, 'a') + ",a,") == std::vector<std::string>{"a"});
}

TEST(ShopData, DamagedCountsAreSkippedNotGuessed) {
  struct Case {
    const char* stored;
    std::vector<WatchedVideos> entries;
  };
  // An entry needs a name, one ampersand and plain digits. Anything else drops the whole entry, so
  // "scimitar&1.000," does not pass as a count of 1.
  const Case cases[] = {
      {"scimitar&2,", {{"scimitar", 2}}},
      {"scimitar&2", {{"scimitar", 2}}},
      {"scimitar&", {}},
      {"&2,", {}},
      {"scimitar&2&3,", {}},      // extra field
      {"scimitar&-1,", {}},
      {"scimitar&1.000,", {}},    // another locale's digit grouping
      {"scimitar& 2,", {}},
      {"scimitar&99999999,", {}},
      {"scimitar,trident&4,,", {{"trident", 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ShopData::ReadWatchedVideos(c.stored), c.entries);
  }
}

TEST(ShopData, PriceStepsKeepTheirPagePlaces) {
  using Steps = std::vector<std::optional<int>>;
  struct Case {
    const char* stored;
    Steps steps;
  };
  // Here an unreadable piece keeps its place as nullopt, because the position tells which page a
  // step belongs to: in "2,x,3," the 3 must stay with the third page.
  const Case cases[] = {
      {"1", {1}},
      {"1,", {1}},
      {"", {}},
      {"2,x,3,", {2, std::nullopt, 3}},
      {"2,,3,", {2, std::nullopt, 3}},
      {"1,5,0,2,", {1, 5, 0, 2}},
      {"1.0,2,", {std::nullopt, 2}},
      {"+1,-2,", {std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ShopData::ReadPriceSteps(c.stored), c.steps);
  }
}

}  // namespace
