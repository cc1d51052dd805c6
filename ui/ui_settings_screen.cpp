/*
 * Builds the settings screen and the rating prompt from code, out of shared helpers for the card,
 * the close button and the switch rows. Each builder adds the screen component first, then creates
 * the controls whose clicks call it, hides the finished object and registers the screen with the
 * manager. Stored values are not read here: InitializeSettings and InitializeRateUs have to be
 * called afterwards.
 */
#include "ui/ui_settings_screen.h"

#include <functional>
#include <string>

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "services/service_settings.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/ui_rate_us.h"
#include "ui/ui_settings.h"

using namespace platform;

namespace {

constexpr std::uint32_t kCard = 0x1E293B;
constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kGold = 0xFFC93C;

// A dimmed full-screen layer with a rounded card and a coloured header.
Image& Card(UiBuilder& ui, RectTransform& screen, const std::string& title, float height, std::uint32_t header) {
  // The zero size is a placeholder, as SetStretch on the next line makes the layer fill the
  // screen.
  Image& dim = ui.Panel(screen, "Dim", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x000000, 0.6f));
  dim.rectTransform().SetStretch();
  // The layer takes pointer hits, so a press beside the card does not reach the controls behind
  // it.
  dim.SetRaycastTarget(true);
  Image& card = ui.Panel(screen, "Card", 60, {900, height}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kCard));
  ui.Panel(card, "Header", 60, {900, 170}, {0.5f, 1}, {0, -85}, UiBuilder::Hex(header));
  ui.Label(card, "Title", title, 84, {700, 150}, {0.5f, 1}, {0, -85}, UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  return card;
}

Button& CloseButton(UiBuilder& ui, Image& card, const std::string& name) {
  // The caption is empty because the icon added below serves as the button's face.
  Button& close = ui.TextButton(card, name, "", {110, 110}, {1, 1}, {-20, -20}, UiBuilder::Hex(0xEF4444), 10);
  ui.Icon(close, UiIcon::Close, {64, 64}, {0.5f, 0.5f}, {0, 0});
  return close;
}

// One row: an icon disc, a caption and a rounded switch (track and knob).
UISettings::ToggleView SwitchRow(UiBuilder& ui, Image& card, const std::string& name, const std::string& caption,
                                 UiIcon icon, float y, UISettings& screen, std::function<void()> onClick) {
  Image& row = ui.Panel(card, name + "Row", 44, {800, 170}, {0.5f, 1}, {0, y}, UiBuilder::Hex(kInk, 0.6f));
  Image& disc = ui.Picture(row, "IconBack", UiSprites::Circle(), {120, 120}, {0, 0.5f}, {80, 0},
                           UiBuilder::Hex(0x6366F1));
  Image& iconImage = ui.Icon(disc, icon, {78, 78}, {0.5f, 0.5f}, {0, 0});
  Text& label = ui.Label(row, "Caption", caption, 56, {360, 100}, {0, 0.5f}, {340, 0}, UiBuilder::Hex(0xFFFFFF));
  label.SetAlignment(TextAnchor::MiddleLeft);
  // The track carries the plain name, such as MusicToggle, while its row is MusicToggleRow; the
  // track is the part that is pressed.
  Image& track = ui.Panel(row, name, 48, {200, 96}, {1, 0.5f}, {-130, 0}, UiBuilder::Hex(0x22C55E));
  track.SetRaycastTarget(true);
  // 46 equals kKnobTravel in the settings code, so the switch is built in its on position with the
  // on colour. ShowToggle later moves it to the real state.
  Image& knob = ui.Picture(track, "Knob", UiSprites::Circle(), {80, 80}, {0.5f, 0.5f}, {46, 0});
  auto& button = track.sceneObject().AddComponent<Button>();
  // ShowToggle controls the track's colour, so the button adds no press effect of its own.
  button.SetTransition(Selectable::Transition::None);
  button.onClick.Add(screen, std::move(onClick));
  // These three parts are what ShowToggle changes; the disc, caption and row keep their look.
  return {track, knob.rectTransform(), iconImage};
}

}  // namespace

UISettings& BuildSettingsScreen(UiBuilder& ui, RectTransform& root, UIManager& manager) {
  RectTransform& screenRect = ui.Stretch(root, "Settings");
  auto& screen = screenRect.sceneObject().AddComponent<UISettings>();
  // Show and Hide fade through this group; without it the screen would appear and vanish with no
  // fade.
  screen.canvas = screenRect.sceneObject().AddComponent<CanvasGroup>();
  Image& card = Card(ui, screenRect, "SETTINGS", 960, 0x3B82F6);
  screen.panel = card.rectTransform();
  CloseButton(ui, card, "SettingsClose").onClick.Add(screen, [&screen] { screen.Close(); });

  // The rows sit 190 apart and are 170 high, which leaves 20 between them. The click handler reads
  // musicOn when pressed, not when built, so each press flips the current state.
  screen.musicToggle = SwitchRow(ui, card, "MusicToggle", "Music", UiIcon::Music, -290, screen,
                                 [&screen] { screen.SetMusic(!screen.musicOn); });
  screen.soundToggle = SwitchRow(ui, card, "SoundToggle", "Sound", UiIcon::Sound, -480, screen,
                                 [&screen] { screen.SetSound(!screen.soundsOn); });
  screen.hapticToggle = SwitchRow(ui, card, "HapticToggle", "Vibration", UiIcon::Vibration, -670, screen,
                                  [&screen] { screen.SetHaptic(!screen.hapticOn); });

  Text& policy = ui.Label(card, "PrivacyPolicy", "Privacy policy", 46, {600, 90}, {0.5f, 0}, {0, 90},
                          UiBuilder::Hex(0x93C5FD), Text::Effect::None);
  // The text itself is the button, so it has to accept pointer hits.
  policy.SetRaycastTarget(true);
  ui.Panel(policy, "Underline", 2, {300, 4}, {0.5f, 0.5f}, {0, -28}, UiBuilder::Hex(0x93C5FD));
  policy.sceneObject().AddComponent<Button>().onClick.Add(screen, [&screen] { screen.Policy(); });

  // Show returns early on an active object, so the screen must start inactive or its first opening
  // would do nothing.
  screenRect.sceneObject().SetActive(false);
  manager.settings = screen;
  return screen;
}

UIRateUs& BuildRateUsScreen(UiBuilder& ui, RectTransform& root, UIManager& manager) {
  RectTransform& screenRect = ui.Stretch(root, "RateUs");
  auto& screen = screenRect.sceneObject().AddComponent<UIRateUs>();
  screen.canvas = screenRect.sceneObject().AddComponent<CanvasGroup>();
  // The link is copied once, at building; RateUs opens this copy for a five-star answer.
  screen.RateUsLink = ServiceSettings::Get().storePageUrl;
  Image& card = Card(ui, screenRect, "ENJOYING IT?", 820, 0xF59E0B);
  CloseButton(ui, card, "RateUsClose").onClick.Add(screen, [&screen] { screen.Hide(); });
  ui.Label(card, "Ask", "Tap a star to rate the game", 48, {800, 90}, {0.5f, 1}, {0, -250},
           UiBuilder::Hex(0xE2E8F0), Text::Effect::None);

  RectTransform& row = ui.Element(card, "Stars", {800, 170}, {0.5f, 0.5f}, {0, 10});
  for (int n = 1; n <= 5; ++n) {
    // Centres run from -320 for n = 1 through 0 for n = 3 to 320 for n = 5. With stars 140 wide,
    // that leaves 20 between neighbours.
    const float x = -320.0f + 160.0f * static_cast<float>(n - 1);
    Image& empty = ui.Icon(row, UiIcon::Star, {140, 140}, {0.5f, 0.5f}, {x, 0}, UiBuilder::Hex(0x475569));
    empty.sceneObject().SetName("Star" + std::to_string(n));
    // The button sits on the empty star because the filled one on top starts inactive and could
    // not take the press.
    empty.SetRaycastTarget(true);
    Image& filled = ui.Icon(empty, UiIcon::Star, {140, 140}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGold));
    filled.sceneObject().SetActive(false);
    // Added in order from 1 to 5, so star n lands at index n - 1, as SetStar expects when it
    // lights the indexes below n.
    screen.stars.emplace_back(filled.sceneObject());
    auto& button = empty.sceneObject().AddComponent<Button>();
    button.SetTransition(Selectable::Transition::Scale);
    // n is captured by value, so each button keeps its own number after the loop moves on.
    button.onClick.Add(screen, [&screen, n] { screen.SetStar(n); });
  }

  Button& rate = ui.TextButton(card, "RateButton", "RATE", {480, 150}, {0.5f, 0}, {0, 130}, UiBuilder::Hex(0x22C55E),
                               72);
  // SetStar enables the button, so RATE cannot be pressed before a star is chosen. The close
  // button works without one and leaves rating at 0.
  rate.SetInteractable(false);
  rate.onClick.Add(screen, [&screen] { screen.RateUs(); });
  screen.rateUsButton = rate;

  screenRect.sceneObject().SetActive(false);
  manager.rateUs = screen;
  return screen;
}
