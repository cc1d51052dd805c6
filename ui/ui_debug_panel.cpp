#include "ui/ui_debug_panel.h"

#include <functional>
#include <string>

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "ui/ui_builder.h"
#include "ui/ui_debug.h"

using namespace platform;

namespace {

// Laid out in reference pixels: two columns of rows between the league bar
// and the nickname field, clear of both.
constexpr Vec2 kRow{340, 62};
constexpr Vec2 kPill{100, 40};
constexpr float kGap = 10;
constexpr float kPad = 16;
constexpr float kTitle = 46;
constexpr int kRows = 4;
constexpr Vec2 kCard{kPad * 2 + kRow.x * 2 + kGap, kPad * 2 + kTitle + kRow.y * kRows + kGap * (kRows - 1)};
constexpr float kCardY = -30;  // from the screen's centre

constexpr std::uint32_t kRowColour = 0x1E293B;
constexpr std::uint32_t kValueColour = 0x0B1220;

struct Row {
  const char* name;   ///< the button's object name, for scripts
  const char* label;
  void (UIDebug::*press)();
  Ref<Text> UIDebug::*value;  ///< read-out, or null
  Ref<Image> UIDebug::*swatch = nullptr;  ///< a dot of the chosen colour, or null
};

// A flat row: the action on the left, its current choice in a dark pill on
// the right.
void BuildRow(UiBuilder& ui, Component& card, UIDebug& debug, const Row& row, int index) {
  const int column = index % 2;
  const int line = index / 2;
  const Vec2 at{kPad + kRow.x * 0.5f + column * (kRow.x + kGap),
                -(kPad + kTitle + kRow.y * 0.5f + line * (kRow.y + kGap))};
  Image& face = ui.Panel(card, row.name, 14, kRow, {0, 1}, at, UiBuilder::Hex(kRowColour, 0.92f));
  face.SetRaycastTarget(true);
  // The label keeps clear of the read-out.
  const float labelWidth = kRow.x - 28 - (row.value ? kPill.x + 8 : 0);
  Text& label = ui.Label(face, "Label", row.label, 28, {labelWidth, kRow.y}, {0, 0.5f}, {14 + labelWidth * 0.5f, 0},
                         UiBuilder::Hex(0xF1F5F9), Text::Effect::None);
  label.SetAlignment(TextAnchor::MiddleLeft);
  if (row.value) {
    Image& pill = ui.Panel(face, "ValueBack", 10, kPill, {1, 0.5f}, {-(10 + kPill.x * 0.5f), 0},
                           UiBuilder::Hex(kValueColour, 0.85f));
    Text& value = ui.Label(pill, "Value", "", 26, kPill, {0.5f, 0.5f}, {row.swatch ? 12.0f : 0.0f, 1},
                           UiBuilder::Hex(UiColours::kGold), Text::Effect::None);
    debug.*row.value = value;
    if (row.swatch) {
      debug.*row.swatch = ui.Picture(pill, "Swatch", UiSprites::Circle(), {20, 20}, {0, 0.5f}, {18, 0});
    }
  }
  auto& button = face.sceneObject().AddComponent<Button>();
  button.SetTransition(Selectable::Transition::ColorTint);
  button.SetTargetGraphic(&face);
  button.onClick.Add(debug, [&debug, press = row.press] { (debug.*press)(); });
}

}  // namespace

UIDebug& BuildDebugPanel(UiBuilder& ui, RectTransform& menu) {
  // The component stays in the scene while the card is hidden.
  RectTransform& holder = ui.Stretch(menu, "Debug");
  auto& debug = holder.sceneObject().AddComponent<UIDebug>();

  Image& card = ui.Panel(holder, "DebugPanel", 24, kCard, {0.5f, 0.5f}, {0, kCardY}, UiBuilder::Hex(UiColours::kInk, 0.72f));
  card.SetRaycastTarget(true);  // taps between the rows stop here
  ui.Panel(card, "Marker", 6, {12, 12}, {0, 1}, {kPad + 6, -(kPad + kTitle * 0.5f - 4)}, UiBuilder::Hex(UiColours::kOrange));
  Text& title = ui.Label(card, "Title", "DEBUG", 32, {200, kTitle}, {0, 1}, {kPad + 24 + 100, -(kPad + kTitle * 0.5f - 4)},
                         UiBuilder::Hex(UiColours::kGold), Text::Effect::None);
  title.SetAlignment(TextAnchor::MiddleLeft);
  Text& hint = ui.Label(card, "Hint", "designer tools", 24, {260, kTitle}, {1, 1},
                        {-(kPad + 130), -(kPad + kTitle * 0.5f - 4)}, UiBuilder::Hex(0x94A3B8), Text::Effect::None);
  hint.SetAlignment(TextAnchor::MiddleRight);

  static const Row kButtons[] = {
      {"DebugCameraButton", "Camera", &UIDebug::ChangeCameraDev, &UIDebug::cameraValue},
      {"DebugSkipButton", "Skip stage", &UIDebug::ChangeStage, nullptr},
      {"DebugEnemyColorButton", "Enemy colour", &UIDebug::ChangeBodyColor, &UIDebug::enemyColorValue,
       &UIDebug::enemyColorSwatch},
      {"DebugBigEnemyColorButton", "Big colour", &UIDebug::ChangeBigEnemyColor, &UIDebug::bigEnemyColorValue,
       &UIDebug::bigEnemyColorSwatch},
      {"DebugStyleButton", "Stage style", &UIDebug::ChangeBackgroundColor, &UIDebug::backgroundValue},
      {"DebugKnifeButton", "New knife", &UIDebug::ChangeKnife, nullptr},
      {"DebugBoosterButton", "Booster", &UIDebug::ChangeBuster, &UIDebug::busterValue},
      {"DebugAdsButton", "Ads", &UIDebug::ToggleAds, &UIDebug::adsValue},
  };
  int index = 0;
  for (const Row& row : kButtons) BuildRow(ui, card, debug, row, index++);

  card.sceneObject().SetActive(false);
  debug.debugGroup = card.sceneObject();
  return debug;
}
