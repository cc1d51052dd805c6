/*
 * Builds the upgrade panel and keeps its rows in step with the player's coins and levels.
 * BuildUpgradesScreen makes one row per listed upgrade and appends its parts to the panel's
 * vectors, so that a position in them is the upgrade's index. CheckUpgradeAvailable redraws the
 * rows by that index, and PurchaseUpgrade, called by a row's button, changes the user and then
 * redraws. Prices and levels come from User::upgrades, whose order must therefore match the list
 * the rows were built from.
 */
#include "progression/upgrades_ui.h"

#include <fmt/format.h>

#include "core/user.h"
#include "platform/haptics/haptics.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/upgrade.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

namespace {

constexpr std::uint32_t kBuyColour = 0x22C55E;
constexpr std::uint32_t kIdleColour = 0x64748B;

std::vector<Upgrade>* List() { return User::instance ? &User::instance->upgrades : nullptr; }

// Gives null for a row that was not built or whose object is gone, so callers can skip it.
template <typename T>
T* At(const std::vector<Ref<T>>& refs, std::size_t i) {
  return i < refs.size() ? refs[i].Get() : nullptr;
}

}  // namespace

// The badge tweens loop for ever, so they are started once here and not at each refresh, which
// would add more of them.
void UpgradesUI::OnStart() {
  CheckUpgradeAvailable();
  for (const Ref<RectTransform>& badge : notifications)
    if (badge) Tweens::Scale(badge->transform(), 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

void UpgradesUI::Show() {
  CheckUpgradeAvailable();
  UIScreen::Show();
}

void UpgradesUI::CheckUpgradeAvailable() {
  const std::vector<Upgrade>* upgrades = List();
  if (!upgrades) return;
  const int coins = User::instance->moneys;
  for (std::size_t i = 0; i < upgrades->size(); ++i) {
    const Upgrade& u = (*upgrades)[i];
    if (Text* price = At(upgradeValue, i)) price->SetText(u.AtCap() ? "MAX" : fmt::format("{}", u.Price()));
    // The row at index 2 shows what it earns, value × level, in dollars a minute. The others count
    // from 1, so an upgrade never bought reads "LEVEL 1".
    if (Text* level = At(levelText, i))
      level->SetText(i == 2 ? fmt::format("+${}/min", u.value * static_cast<float>(u.currentLevel))
                            : "LEVEL " + std::to_string(u.currentLevel + 1));
    const bool buyable = u.CanBuy(coins);
    if (UIPerfectButton* button = At(upgradeButton, i)) {
      // Started only when it is not already playing, so a refresh does not restart a running
      // pulse.
      if (buyable && !button->isPlaying) button->PlayAnimation(true);
      if (!buyable) button->StopAnimation(true);
      // A row that cannot be bought greys its button; short coins show in red.
      const Color colour = UiBuilder::Hex(buyable ? kBuyColour : kIdleColour);
      // The Lip gets the Face colour at 66 % with its alpha unchanged, so the two stay apart in
      // either state; a part that is not found is skipped.
      const std::pair<const char*, Color> parts[] = {{"Face", colour}, {"Lip", colour * Color(0.66f, 0.66f, 0.66f, 1.0f)}};
      for (const auto& [name, tint] : parts)
        if (Transform* part = button->transform().Find(name))
          if (auto* image = part->sceneObject().GetComponent<Image>()) image->SetColor(tint);
    }
    if (Text* price = At(upgradeValue, i))
      price->SetColor(UiBuilder::Hex(u.AtCap() || u.Affordable(coins) ? 0xFFFFFF : 0xFCA5A5));
    if (RectTransform* badge = At(notifications, i)) badge->sceneObject().SetActive(buyable);
  }
}

// The index is checked against the user's list before use, and each refusal comes before the first
// change, so a refused purchase leaves no trace.
bool UpgradesUI::PurchaseUpgrade(int i) {
  std::vector<Upgrade>* upgrades = List();
  if (!upgrades || i < 0 || i >= static_cast<int>(upgrades->size())) return false;
  Upgrade& u = (*upgrades)[static_cast<std::size_t>(i)];
  User& user = *User::instance;
  if (!u.CanBuy(user.moneys)) return false;
  // Price() depends on currentLevel, so the coins go before the level rises: with gradePrice 150
  // at level 1 this takes 300, while after the increment it would be 450. The cast drops a
  // fraction, 187.5 becoming 187.
  user.TakeCoins(static_cast<int>(u.Price()), 0.5f);
  u.currentLevel += 1;
  Haptics::Light();
  user.SaveData();
  CheckUpgradeAvailable();
  return true;
}

namespace {

constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kCard = 0x1E293B;
constexpr std::uint32_t kGold = 0xFFC93C;
constexpr UiIcon kRowIcons[] = {UiIcon::Knife, UiIcon::Star, UiIcon::Coin};
constexpr std::uint32_t kRowColours[] = {0x3B82F6, 0xF97316, 0xEAB308};

}  // namespace

UpgradesUI& BuildUpgradesScreen(UiBuilder& ui, RectTransform& root, RectTransform& menu, UIManager& manager) {
  RectTransform& screen = ui.Stretch(root, "Upgrades");
  auto& panel = screen.sceneObject().AddComponent<UpgradesUI>();
  panel.canvas = screen.sceneObject().AddComponent<CanvasGroup>();
  Image& dim = ui.Panel(screen, "Dim", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x000000, 0.6f));
  dim.rectTransform().SetStretch();
  dim.SetRaycastTarget(true);

  const std::vector<Upgrade> upgrades = UpgradeList::Get();
  const float rowHeight = 230.0f;
  // Three rows give 250 + 690 = 940. The 250 covers the header, the gap under it and the bottom
  // margin.
  const float height = 250.0f + rowHeight * static_cast<float>(upgrades.size());
  Image& card = ui.Panel(screen, "Card", 60, {940, height}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kCard));
  ui.Panel(card, "Header", 60, {940, 170}, {0.5f, 1}, {0, -85}, UiBuilder::Hex(0x7C3AED));
  ui.Label(card, "Title", "UPGRADES", 84, {700, 150}, {0.5f, 1}, {0, -85}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);
  Button& close = ui.TextButton(card, "UpgradesClose", "", {110, 110}, {1, 1}, {-20, -20}, UiBuilder::Hex(0xEF4444), 10);
  ui.Icon(close, UiIcon::Close, {64, 64}, {0.5f, 0.5f}, {0, 0});
  close.onClick.Add(panel, [&panel] { panel.Hide(); });

  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    // Row centres start at -295 and go down by 230: -295, -525, -755. Rows are 200 high, which
    // leaves 30 between them.
    const float y = -295.0f - rowHeight * static_cast<float>(i);
    Image& row = ui.Panel(card, "Row" + std::to_string(i), 44, {860, 200}, {0.5f, 1}, {0, y}, UiBuilder::Hex(kInk, 0.6f));
    Image& disc = ui.Picture(row, "IconBack", UiSprites::Circle(), {150, 150}, {0, 0.5f}, {95, 0},
                             UiBuilder::Hex(kRowColours[i % 3]));
    ui.Icon(disc, kRowIcons[i % 3], {96, 96}, {0.5f, 0.5f}, {0, 0});
    Text& name = ui.Label(row, "Name", upgrades[i].description, 50, {330, 80}, {0, 0.5f}, {350, 30},
                          UiBuilder::Hex(0xFFFFFF), Text::Effect::Shadow);
    name.SetAlignment(TextAnchor::MiddleLeft);
    Text& level = ui.Label(row, "Level", "LEVEL 1", 40, {330, 60}, {0, 0.5f}, {350, -40}, UiBuilder::Hex(kGold),
                           Text::Effect::None);
    level.SetAlignment(TextAnchor::MiddleLeft);
    panel.levelText.emplace_back(level);

    UIPerfectButton& buy = ui.PulseButton(row, "UpgradeButton" + std::to_string(i), {260, 140}, {280, 0}, kBuyColour);
    RectTransform* face = buy.transform().Find("Face")->sceneObject().GetComponent<RectTransform>();
    ui.Icon(*face, UiIcon::Coin, {64, 64}, {0, 0.5f}, {52, 4});
    Text& price = ui.Label(*face, "Price", "0", 54, {170, 100}, {0, 0.5f}, {165, 4}, UiBuilder::Hex(0xFFFFFF),
                           Text::Effect::Outline);
    panel.upgradeValue.emplace_back(price);
    // Captured by value below, because the click comes after the loop has ended and must still
    // name its own row.
    const int index = static_cast<int>(i);
    buy.button->onClick.Add(panel, [&panel, index] { panel.PurchaseUpgrade(index); });
    panel.upgradeButton.emplace_back(buy);

    Image& badge = ui.Picture(buy, "Badge", UiSprites::Circle(), {56, 56}, {1, 1}, {-6, -6}, UiBuilder::Hex(0xEF4444));
    ui.Label(badge, "Mark", "!", 40, {56, 56}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(0xFFFFFF), Text::Effect::None);
    panel.notifications.emplace_back(badge.rectTransform());
  }

  Button& open = ui.MenuTile(menu, "UpgradesButton", "POWER", UiIcon::Star, {0, 0}, {120, 590}, UiBuilder::Hex(0x8B5CF6),
                               UiBuilder::Hex(0x5B21B6));
  open.onClick.Add(panel, [&panel] { panel.Show(); });
  screen.sceneObject().SetActive(false);
  manager.upgrades = panel;
  return panel;
}
