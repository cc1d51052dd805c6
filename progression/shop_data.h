// ShopData: the shop's stored strings, read and written.
//
// Formats (preference-store strings):
//   owned names       "default,cleaver,"        each name followed by ","
//   videos watched    "scimitar&1,trident&3,"   name, "&", count, ","
//   price steps       "1,0,2,"                  one whole number per page, ","
// Numbers are plain ASCII digits, written and read without the locale.
// Reading never fails: an empty piece, a trailing empty piece, a name with
// characters the formats use as separators, a count that is not all digits
// (a locale's "1.000" or "2,5" included) or beyond kMaxCount is skipped.
// Price steps keep their position, so a bad piece leaves only its own page
// without a stored value (nullopt) and the pages after it keep theirs.
// Does not: know the catalogue; matching names to skins is the shop's job.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ShopData {

/// Largest count or price step accepted when reading.
inline constexpr int kMaxCount = 1'000'000;
/// Longest skin name accepted when reading.
inline constexpr std::size_t kMaxNameLength = 64;

struct WatchedVideos {
  std::string name;
  int count = 0;
  friend bool operator==(const WatchedVideos&, const WatchedVideos&) = default;
};

/// A skin name the formats can hold: 1..kMaxNameLength printable ASCII
/// characters other than ',' and '&'.
bool IsValidName(std::string_view name);
/// Digits only, at most kMaxCount.
std::optional<int> ParseCount(std::string_view text);

/// The names of an owned-names string, in order, each once.
std::vector<std::string> ReadNames(std::string_view stored);
std::string WriteNames(const std::vector<std::string>& names);

std::vector<WatchedVideos> ReadWatchedVideos(std::string_view stored);
std::string WriteWatchedVideos(const std::vector<WatchedVideos>& entries);

/// One entry per piece (a trailing empty piece is no piece); nullopt where
/// the piece is not a count.
std::vector<std::optional<int>> ReadPriceSteps(std::string_view stored);
std::string WritePriceSteps(const std::vector<int>& steps);

}  // namespace ShopData
