// League emblems: one badge per location (Classic, City, Beach, Moon,
// Volcano), drawn from vector shapes when first asked for.
#pragma once

#include <memory>
#include <vector>

namespace platform {
struct Sprite;
}

class LeagueEmblems {
 public:
  /// The five emblems in location order.
  static const std::vector<std::shared_ptr<const platform::Sprite>>& All();
};
