/*
 * Converts the shop's saved lists to and from flat strings: names, name&count pairs and price
 * steps, each entry ended by a comma. The functions keep no state. Readers accept damaged text,
 * dropping bad names and pairs but keeping a bad price step as an empty place.
 */
#include "progression/shop_data.h"

#include <algorithm>
#include <charconv>

namespace ShopData {

namespace {

// The pieces of `stored` split at `separator`; the empty piece after a
// final separator is left out.
std::vector<std::string_view> Split(std::string_view stored, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // "a,,b," gives "a", "" and "b", and an empty string gives nothing. The pieces are views into
  // `stored`, which must outlive them.
  while (start <= stored.size()) {
    const std::size_t end = stored.find(separator, start);
    if (end == std::string_view::npos) {
      if (start < stored.size()) pieces.push_back(stored.substr(start));
      break;
    }
    pieces.push_back(stored.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void AppendCount(std::string& out, int value) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  if (ec == std::errc()) out.append(digits, end);
}

}  // namespace

bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c >= ' ' && c <= '~' && c != ',' && c != '&';
  });
}

std::optional<int> ParseCount(std::string_view text) {
  // At most seven digits keeps the value within 9999999, so from_chars cannot overflow an int.
  // Signs and spaces fail the digit test below.
  if (text.empty() || text.size() > 7) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > kMaxCount) return std::nullopt;
  return value;
}

std::vector<std::string> ReadNames(std::string_view stored) {
  std::vector<std::string> names;
  // The first of equal names wins and order is kept: "a,b,a," reads as a, b.
  for (std::string_view piece : Split(stored, ','))
    if (IsValidName(piece) && std::find(names.begin(), names.end(), piece) == names.end())
      names.emplace_back(piece);
  return names;
}

// Names are written unchecked, so callers must pass valid ones: a comma inside a name would read
// back as two.
std::string WriteNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += name + ",";
  return out;
}

std::vector<WatchedVideos> ReadWatchedVideos(std::string_view stored) {
  std::vector<WatchedVideos> entries;
  for (std::string_view piece : Split(stored, ',')) {
    // Splits at the first '&': "axe&3" gives axe and 3, while "axe&3&4" is dropped because "3&4"
    // is no count.
    const std::size_t amp = piece.find('&');
    if (amp == std::string_view::npos) continue;
    const std::string_view name = piece.substr(0, amp);
    const std::optional<int> count = ParseCount(piece.substr(amp + 1));
    if (!IsValidName(name) || !count) continue;
    entries.push_back({std::string(name), *count});
  }
  return entries;
}

std::string WriteWatchedVideos(const std::vector<WatchedVideos>& entries) {
  std::string out;
  for (const WatchedVideos& e : entries) {
    out += e.name + "&";
    AppendCount(out, e.count);
    out += ",";
  }
  return out;
}

std::vector<std::optional<int>> ReadPriceSteps(std::string_view stored) {
  std::vector<std::optional<int>> steps;
  // A step's position carries meaning, so an unreadable piece holds its place: "2,x,1," gives 2,
  // nothing, 1.
  for (std::string_view piece : Split(stored, ',')) steps.push_back(ParseCount(piece));
  return steps;
}

std::string WritePriceSteps(const std::vector<int>& steps) {
  std::string out;
  for (int step : steps) {
    // A negative step is stored as 0, since ParseCount would refuse the minus sign.
    AppendCount(out, std::max(step, 0));
    out += ",";
  }
  return out;
}

}  // namespace ShopData
