/*
 * Keeps the player's rank points in Prefs and shows them as a bar and a table. CreditWin adds to a
 * pending amount; Show sets the bar to the stored rank and points, runs the pending amount in, and
 * stores the result from the bar's callback. The table is built from the total with the pending
 * points already included, so it shows the final standing while the bar is still moving. Build
 * creates the objects and connects the buttons that open and close the screen.
 */
#include "ui/ui_players_list_screen.h"

#include <algorithm>

#include "core/persistent_keys.h"
#include "core/user.h"
#include "platform/math/random.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_sprites.h"
#include "progression/ui_xp.h"
#include "ui/names.h"
#include "ui/ui_builder.h"

using namespace platform;

namespace {
constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kGold = 0xFFC93C;
// The invented people are the same on every visit.
constexpr std::uint64_t kPeopleSeed = 0x5EED'1E55;
}  // namespace

void UIPlayersScreen::Reflect(FieldVisitor& v) {
  UIScreen::Reflect(v);
  Field(v, "xp", xp);
  Field(v, "list", list);
}

int UIPlayersScreen::TotalXP(int rank, float points) {
  int total = 0;
  // Adds the thresholds of the ranks already passed: rank 2 with 40 points gives Threshold(0) +
  // Threshold(1) + 40. Rank 0 adds none, and a fraction of a point is cut off.
  for (int r = 0; r < rank; ++r) total += UIXP::Threshold(r);
  return total + static_cast<int>(points);
}

std::vector<UIPlayersList::Row> UIPlayersScreen::Table(Names& names, std::uint64_t seed, const std::string& nickname,
                                                       int playerPoints) {
  // Both generators start from the seed, so the draws repeat from call to call. Adding, removing
  // or reordering draws in the loop changes the people that a given seed produces.
  names.Restart(seed);
  Random spread(seed);
  std::vector<UIPlayersList::Row> rows;
  // Around the player: some ahead, some behind, never below zero.
  const int around = std::max(playerPoints, 600);
  for (int i = 0; i < kOthers; ++i) {
    UIPlayersList::Row row;
    const bool female = spread.Range(0, 2) == 0;
    row.name = (female ? names.GetFemaleName() : names.GetMaleName()) + " " + names.GetLastName();
    row.hobby = names.GetHobby();
    row.flag = names.GetCountries();
    // The factors repeat, but the points scale with the player's. A player with 1000 sees others
    // between about 350 and 1800; below 600 the base stays 600, so the range is about 210 to 1080
    // and a beginner with 100 comes last.
    row.points = std::max(0, static_cast<int>(around * spread.Range(0.35f, 1.8f)));
    rows.push_back(std::move(row));
  }
  // Added after the others, which matters for ties in the sort below.
  rows.push_back({nickname.empty() ? PersistentKeys::kNicknameDefault : nickname, "You", UiSprites::Icon(UiIcon::Star),
                  playerPoints, true});
  // Stable, so on equal points an invented person stays ahead of the player, who was added last.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.points > b.points; });
  return rows;
}

void UIPlayersScreen::CreditWin(int kills) {
  // Adds to what is pending, so several wins pile up until the screen is opened: two wins with 3
  // kills each leave 2 × 160 = 320. Nothing is flushed here.
  Prefs::SetFloat(kXPToShowKey, Prefs::GetFloat(kXPToShowKey, 0.0f) + static_cast<float>(WinXP(kills)));
}

void UIPlayersScreen::Show() {
  UIScreen::Show();
  User* user = User::instance;
  const int rank = Prefs::GetInt(kRankKey, 0);
  const float points = Prefs::GetFloat(kXPKey, 0.0f);
  const float toShow = Prefs::GetFloat(kXPToShowKey, 0.0f);
  if (UIXP* bar = xp.Get()) {
    // Starts from the state before the pending points, so that their arrival can be seen.
    bar->Initialize(points, rank);
    if (toShow > 0.0f) {
      // Without this, each visit with pending points would leave one more callback on the bar. It
      // drops listeners added elsewhere too.
      bar->onLevelUP.Clear();
      bar->onLevelUP.Add(*this, [](int newRank, float newPoints) {
        Prefs::SetInt(kRankKey, newRank);
        Prefs::SetFloat(kXPKey, newPoints);
        // Cleared together with the new rank and points and flushed with them; cleared alone the
        // points would be lost, and left standing they would be credited twice. Until this
        // callback runs, Show has stored nothing, so the pending points remain for a later visit.
        Prefs::SetFloat(kXPToShowKey, 0.0f);
        Prefs::Flush();
      });
      bar->SetXP(toShow, 0.4f);
    }
  }
  Names* names = user ? user->namesDatabase.Get() : nullptr;
  if (list && names) {
    // The pending points can be added without knowing whether the bar will pass a rank: rank 1
    // with 50 points and 160 pending is Threshold(0) + 210 either way.
    list->Show(Table(*names, kPeopleSeed, user->nickname, TotalXP(rank, points + toShow)));
  }
}

UIPlayersScreen& UIPlayersScreen::Build(UiBuilder& ui, RectTransform& root, RectTransform& menu) {
  RectTransform& screenRect = ui.Stretch(root, "Players");
  auto& screen = screenRect.sceneObject().AddComponent<UIPlayersScreen>();
  screen.canvas = screenRect.sceneObject().AddComponent<CanvasGroup>();
  Image& back = ui.Panel(screenRect, "Backdrop", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x0B1226, 0.96f));
  back.rectTransform().SetStretch();
  // The full-size backdrop takes the touches, so they do not fall through to the menu behind it.
  back.SetRaycastTarget(true);

  ui.Label(screenRect, "Title", "PLAYERS", 110, {900, 150}, {0.5f, 1}, {0, -200}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);

  // The rank bar: current rank left, next rank right, the points under it.
  RectTransform& rankRoot = ui.Element(screenRect, "Rank", {980, 250}, {0.5f, 1}, {0, -400});
  ui.Panel(rankRoot, "Back", 50, {980, 250}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0x1E293B));
  auto& bar = rankRoot.sceneObject().AddComponent<UIXP>();
  ui.Label(rankRoot, "Caption", "YOUR RANK", 44, {600, 60}, {0.5f, 1}, {0, -40}, UiBuilder::Hex(0xCBD5E1),
           Text::Effect::None);
  Image& current = ui.Picture(rankRoot, "CurrentRank", UiSprites::Circle(), {150, 150}, {0, 0.5f}, {110, -10},
                              UiBuilder::Hex(kGold));
  // The number is a child of its circle, so it is placed from the circle's centre and moves with
  // it.
  bar.currentLevelText = ui.Label(current, "Number", "0", 72, {150, 150}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(kInk),
                                  Text::Effect::None);
  Image& next = ui.Picture(rankRoot, "NextRank", UiSprites::Circle(), {120, 120}, {1, 0.5f}, {-100, -10},
                           UiBuilder::Hex(0x475569));
  bar.nextLevelText = ui.Label(next, "Number", "1", 60, {120, 120}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(0xFFFFFF),
                               Text::Effect::None);
  bar.slider = ui.Bar(rankRoot, "Track", {560, 48}, {0.5f, 0.5f}, {0, -10}, UiBuilder::Hex(kInk),
                      UiBuilder::Hex(0x22C55E));
  bar.rankXPText = ui.Label(rankRoot, "Points", "0/500", 42, {560, 60}, {0.5f, 0}, {0, 40}, UiBuilder::Hex(0xFFFFFF),
                            Text::Effect::None);
  screen.xp = bar;

  RectTransform& rows = ui.Element(screenRect, "List", {980, 1320}, {0.5f, 1}, {0, -1220});
  auto& table = rows.sceneObject().AddComponent<UIPlayersList>();
  // The list is its own row container. Show destroys the container's children, so nothing
  // permanent may be placed under "List".
  table.playersList = rows;
  table.playerColor = UiBuilder::Hex(kGold);
  screen.list = table;

  Image& close = ui.Panel(screenRect, "CloseButton", 40, {120, 120}, {1, 1}, {-90, -90}, UiBuilder::Hex(kInk, 0.8f));
  close.SetRaycastTarget(true);
  ui.Icon(close, UiIcon::Close, {70, 70}, {0.5f, 0.5f}, {0, 0});
  auto& closeButton = close.sceneObject().AddComponent<Button>();
  closeButton.SetTransition(Selectable::Transition::Scale);
  closeButton.onClick.Add(screen, [&screen] { screen.Hide(); });

  // The menu's way in: a trophy button at the bottom right.
  Button& open = ui.MenuTile(menu, "PlayersButton", "RANKS", UiIcon::Trophy, {1, 0}, {-120, 370},
                             UiBuilder::Hex(0x3B82F6), UiBuilder::Hex(0x1D4ED8));
  open.onClick.Add(screen, [&screen] { screen.Show(); });

  // Hidden once everything is connected; the menu's tile opens it through Show.
  screenRect.sceneObject().SetActive(false);
  return screen;
}
