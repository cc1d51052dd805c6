// UIPlayersScreen: the players screen of the start menu: the player's rank
// and experience bar over a table of players (made-up people around the
// player's own standing, the same ones on every visit of an install).
//
// Experience: each won stage earns 100 points and 20 a kill, stored with the
// win's save as points still to show; opening the screen runs them into the bar
// and stores the new rank and points when the bar stops.
// Does not: rank real players (there are none: the others are invented).
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "ui/ui_players_list.h"
#include "ui/ui_screen.h"

class Names;
class UIXP;
class UiBuilder;
class UIManager;
namespace platform {
class RectTransform;
}

class UIPlayersScreen : public UIScreen {
 public:
  static constexpr const char* kXPKey = "PlayerXP";            // float: points inside the rank
  static constexpr const char* kRankKey = "PlayerRank";        // int
  static constexpr const char* kXPToShowKey = "PlayerXPToShow";  // float: earned, not yet on the bar
  static constexpr int kOthers = 8;

  platform::Ref<UIXP> xp;
  platform::Ref<UIPlayersList> list;

  std::string_view TypeName() const override { return "UIPlayersScreen"; }
  void Reflect(platform::FieldVisitor& v) override;
  void Show() override;

  /// Points a won stage earns.
  static int WinXP(int kills) { return 100 + 20 * kills; }
  /// Stores a won stage's points as still to show (saved with the progress).
  static void CreditWin(int kills);
  /// All points earned up to `rank` plus `xp`.
  static int TotalXP(int rank, float xp);
  /// The table: kOthers invented people drawn from `names` (restarted with
  /// `seed`), and
  /// the player (named `nickname`), best first.
  static std::vector<UIPlayersList::Row> Table(Names& names, std::uint64_t seed, const std::string& nickname,
                                               int playerPoints);

  static UIPlayersScreen& Build(UiBuilder& ui, platform::RectTransform& root, platform::RectTransform& menu);
};
