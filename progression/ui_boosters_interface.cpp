/*
 * Assembles the booster screen and the counter badge column from UiBuilder pieces and wires them
 * to the components that run them. Objects are created in drawing order, so a shadow comes before
 * the panel it lies under, and the parts a component works with are stored in its fields. Tiles
 * and badges are not made while building: the screen and the column each keep a factory that makes
 * one under the layout passed to it. Taps go from the buttons straight into UIBoosters methods, so
 * no offer logic lives here.
 */
#include "progression/ui_boosters_interface.h"

#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/vertical_layout_group.h"
#include "progression/shop_interface.h"
#include "progression/ui_boosters.h"
#include "progression/ui_counter.h"
#include "progression/ui_counter_manager.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"
#include "ui/ui_selectable_item.h"

using namespace platform;

namespace {

// These colours carry no alpha; where a part is see-through, its opacity is the second argument of
// UiBuilder::Hex.
constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kGold = 0xFFC93C;
constexpr std::uint32_t kGreen = 0x22C55E;
constexpr std::uint32_t kViolet = 0x8B5CF6;
constexpr std::uint32_t kOrange = 0xF97316;
constexpr std::uint32_t kWindow = 0x232A66;
constexpr std::uint32_t kWell = 0x171C4A;

constexpr Vec2 kWindowSize{1000, 1180};
// A tile rests at 1.2 times this size.
constexpr Vec2 kTileSize{250, 340};
// A resting tile is 250 x 1.2 = 300 wide, so this step leaves 20 between neighbours. The row of
// tiles and the row of video buttons both derive from it, which keeps each button under its tile.
constexpr float kTileStep = 320;  // centre to centre, at rest scale
constexpr int kConfettiPieces = 28;
constexpr Vec2 kBadgeSize{300, 96};

// Makes one empty tile and links its parts to the UISelectableItem. Name and icon start blank, to
// be filled by whoever asked for the tile. The returned pointer is to a component that belongs to
// the tile's scene object, so the caller must not delete it.
UISelectableItem* MakeTile(UiBuilder& ui, RectTransform& layout) {
  // The zero offset is only a start value, since the row's HorizontalLayoutGroup places the tile.
  RectTransform& tile = ui.Element(layout, "Booster", kTileSize, {0.5f, 0.5f}, {0, 0});
  auto& item = tile.sceneObject().AddComponent<UISelectableItem>();
  ui.Panel(tile, "Shadow", 30, kTileSize, {0.5f, 0.5f}, {0, -8}, UiBuilder::Hex(0x000000, 0.35f));
  // The chosen tile glows green behind its picture.
  Image& chosen = ui.Panel(tile, "SelectedBack", 36, kTileSize + Vec2(28, 28), {0.5f, 0.5f}, {0, 0},
                           UiBuilder::Hex(kGreen));
  // Starts switched off, so a fresh tile does not look chosen. It is 28 larger than the tile each
  // way, which leaves a rim of 14 showing on every side.
  chosen.sceneObject().SetActive(false);
  item.selectedBack = chosen;
  Image& back = ui.Panel(tile, "Background", 30, kTileSize, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kViolet));
  // Simple type without a kept aspect stretches whatever picture the background is given over the
  // whole 250 x 340 tile.
  back.SetType(Image::Type::Simple);
  back.SetPreserveAspect(false);
  item.background = back;
  item.icon = ui.Picture(tile, "Icon", nullptr, {210, 210}, {0.5f, 0.5f}, {0, 34});
  Image& plate = ui.Panel(tile, "NamePlate", 22, {kTileSize.x - 20, 70}, {0.5f, 0}, {0, 46},
                          UiBuilder::Hex(kInk, 0.6f));
  item.itemNameText = ui.Label(plate, "Name", "", 34, {kTileSize.x - 24, 70}, {0.5f, 0.5f}, {0, 2},
                               UiBuilder::Hex(0xFFFFFF), Text::Effect::Shadow);
  // Created last, so that the flashing frame lies over the icon and the name plate. Its alpha is
  // 0, which keeps it unseen until the highlight raises it.
  Image& light = ui.Picture(tile, "Highlight", UiSprites::RoundedFrame(30, 9), kTileSize, {0.5f, 0.5f}, {0, 0},
                            UiBuilder::Hex(0xFFFFFF, 0.0f));
  light.SetType(Image::Type::Sliced);
  light.SetPreserveAspect(false);
  item.highlight = light;
  return &item;
}

// A video button with a play mark and a short word.
Button& VideoButton(UiBuilder& ui, RectTransform& parent, const std::string& name, Vec2 offset) {
  // The button's own text stays empty because the play mark takes the left side; the word is a
  // separate label, moved 26 to the right to make room for it.
  Button& button = ui.TextButton(parent, name, "", {230, 96}, {0.5f, 0.5f}, offset, UiBuilder::Hex(kViolet), 40);
  ui.Icon(button, UiIcon::Play, {46, 46}, {0, 0.5f}, {52, 0});
  Text& word = ui.Label(button, "Word", "GET", 44, {130, 96}, {0.5f, 0.5f}, {26, 4}, UiBuilder::Hex(0xFFFFFF),
                        Text::Effect::Outline);
  word.SetEffectColor(UiBuilder::Hex(0x4C1D95));
  button.SetTransition(Selectable::Transition::Scale);
  return button;
}

}  // namespace

// Builds everything under one stretched root, which is switched off at the end. The button
// handlers and the tile factory outlive this call, so they may hold only things that live on in
// the scene, never the builder or a local.
UIBoosters& BuildBoostersScreen(UiBuilder& ui, Scene& scene, RectTransform& root, UIManager& manager) {
  RectTransform& screen = ui.Stretch(root, "Boosters");
  auto& boosters = screen.sceneObject().AddComponent<UIBoosters>();
  boosters.canvas = screen.sceneObject().AddComponent<CanvasGroup>();

  // The size given here is a placeholder; SetStretch on the next line makes the panel cover the
  // screen.
  Image& dim = ui.Panel(screen, "Backdrop", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x0B1020, 0.8f));
  dim.rectTransform().SetStretch();
  dim.SetRaycastTarget(true);  // nothing behind takes a tap
  // Soft rays of light behind the window.
  ui.Picture(screen, "Glow", UiSprites::Circle(), {1300, 1300}, {0.5f, 0.5f}, {0, 260}, UiBuilder::Hex(kViolet, 0.18f));

  RectTransform& window = ui.Element(screen, "Window", kWindowSize, {0.5f, 0.5f}, {0, 40});
  boosters.boostersRootWindowRect = window;
  ui.Panel(window, "Shadow", 64, kWindowSize, {0.5f, 0.5f}, {0, -18}, UiBuilder::Hex(0x000000, 0.4f));
  ui.Panel(window, "Face", 64, kWindowSize, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kWindow));
  ui.Panel(window, "Well", 48, {940, 560}, {0.5f, 1}, {0, -470}, UiBuilder::Hex(kWell));
  Image& rim = ui.Picture(window, "Rim", UiSprites::RoundedFrame(64, 10), kWindowSize, {0.5f, 0.5f}, {0, 0},
                          UiBuilder::Hex(kGold, 0.85f));
  rim.SetType(Image::Type::Sliced);
  rim.SetPreserveAspect(false);

  // The ribbon title straddles the window's top edge.
  ui.Panel(window, "RibbonLip", 44, {700, 150}, {0.5f, 1}, {0, -12}, UiBuilder::Hex(0xC2410C));
  Image& ribbon = ui.Panel(window, "Ribbon", 44, {700, 150}, {0.5f, 1}, {0, 0}, UiBuilder::Hex(kOrange));
  ui.Label(ribbon, "Title", "BOOSTERS", 100, {700, 150}, {0.5f, 0.5f}, {0, 6}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline)
      .SetEffectColor(UiBuilder::Hex(0x7C2D12));
  // The number of levels is fixed text. It has to be changed together with the length of the
  // counter that a won booster starts.
  ui.Label(window, "Subtitle", "A super weapon for your next 2 levels!", 44, {900, 70}, {0.5f, 1}, {0, -140},
           UiBuilder::Hex(0xE0E7FF), Text::Effect::Shadow);

  RectTransform& row = ui.Element(window, "Tiles", {960, 440}, {0.5f, 1}, {0, -470});
  auto& layout = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
  // The group puts spacing between unscaled tile widths, so the gap is the step less one width:
  // 320 - 250 = 70.
  layout.spacing = kTileStep - kTileSize.x;
  layout.childAlignment = TextAnchor::MiddleCenter;
  boosters.boostersLayout = row;
  // Tiles are made when the offer loads, after this builder is gone.
  boosters.UIBoosterItemPrefab = [scene = &scene](RectTransform& at) -> UISelectableItem* {
    // A fresh builder is made for each tile from the captured scene pointer; the scene therefore
    // has to outlive the screen.
    UiBuilder later(*scene);
    return MakeTile(later, at);
  };

  RectTransform& videos = ui.Element(window, "TileButtons", {960, 110}, {0.5f, 1}, {0, -780});
  boosters.SpecificSelectButtons = videos.sceneObject().AddComponent<CanvasGroup>();
  for (int i = 0; i < 3; ++i) {
    // Counting from the middle button gives offsets of -320, 0 and 320 for i = 0, 1 and 2.
    Button& video = VideoButton(ui, videos, "BoosterVideo_" + std::to_string(i), {kTileStep * (i - 1), 0});
    // The index is captured by value, because i is gone by the time of the tap. It must match the
    // tile's position in the row, as WatchAD takes it as the tile number.
    video.onClick.Add(boosters, [&boosters, i] { boosters.WatchAD(i); });
  }

  ui.Label(window, "Or", "or try your luck", 40, {600, 60}, {0.5f, 0}, {0, 296}, UiBuilder::Hex(0xA5B4FC),
           Text::Effect::None);
  // The big button sits in a holder with its own CanvasGroup, apart from the group of the tile
  // buttons, so the two kinds of offer can be faded or blocked separately.
  RectTransform& getHolder = ui.Element(window, "GetGroup", {700, 180}, {0.5f, 0}, {0, 150});
  boosters.getButtonGroup = getHolder.sceneObject().AddComponent<CanvasGroup>();
  UIPerfectButton& random = BuildPulseButton(ui, getHolder, "BoosterRandomButton", {680, 170}, {0, 0}, kGreen);
  ui.Icon(random, UiIcon::Play, {72, 72}, {0, 0.5f}, {86, 0});
  ui.Label(random, "Label", "RANDOM", 72, {440, 150}, {0.5f, 0.5f}, {40, 6}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline)
      .SetEffectColor(UiBuilder::Hex(0x14532D));
  // The overload without an index is the random pick. The handler goes on the Button inside the
  // pulsing one.
  random.button->onClick.Add(boosters, [&boosters] { boosters.WatchAD(); });
  boosters.GetButton = random;

  // Closing with nothing taken: the corner's button and the link under the window.
  Image& close = ui.Picture(window, "BoosterContinueButton", UiSprites::Circle(), {120, 120}, {1, 1}, {-20, -20},
                            UiBuilder::Hex(0xEF4444));
  // The disc has to be a raycast target for the Button added to it below to receive taps.
  close.SetRaycastTarget(true);
  ui.Icon(close, UiIcon::Close, {64, 64}, {0.5f, 0.5f}, {0, 0});
  boosters.continueButton = close.sceneObject().AddComponent<CanvasGroup>();
  auto& closeButton = close.sceneObject().AddComponent<Button>();
  closeButton.SetTransition(Selectable::Transition::Scale);
  // Goes to Hide directly, as the link below does, so neither way out touches a video or a
  // booster.
  closeButton.onClick.Add(boosters, [&boosters] { boosters.Hide(); });

  Text& link = ui.Label(screen, "NoThanksButton", "No, thanks", 52, {500, 100}, {0.5f, 0.5f}, {0, -680},
                        UiBuilder::Hex(0xCBD5E1), Text::Effect::Shadow);
  // The text itself is the tap area, so it has to catch raycasts; its 500 x 100 box is wider than
  // the words.
  link.SetRaycastTarget(true);
  boosters.nothanks = link.sceneObject().AddComponent<CanvasGroup>();
  link.sceneObject().AddComponent<Button>().onClick.Add(boosters, [&boosters] { boosters.Hide(); });

  // A holder without size in the middle of the window, made after the other window parts so that
  // the pieces fly over them.
  RectTransform& confetti = ui.Element(window, "Confetti", {0, 0}, {0.5f, 0.5f}, {0, 0});
  for (int i = 0; i < kConfettiPieces; ++i) {
    // Even pieces are squares and odd ones are strips, 14 of each. They wait switched off and are
    // reused, not created for each throw.
    const Vec2 size = i % 2 == 0 ? Vec2(26, 26) : Vec2(18, 40);
    ui.Panel(confetti, "Piece", 6, size, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGold)).sceneObject().SetActive(false);
  }
  boosters.confetti = confetti;

  // Done after all the wiring, so the screen stays hidden until it is shown through the manager's
  // reference.
  screen.sceneObject().SetActive(false);
  manager.boostersModule = boosters;
  return boosters;
}

// Builds an empty column with the factory that fills it; the vertical group stacks the badges, so
// the factory places none itself.
UICounterManager& BuildCounterBadges(UiBuilder& ui, Scene& scene, RectTransform& root) {
  // Top right, under the settings button and clear of the run's progress bar.
  RectTransform& column = ui.Element(root, "Counters", {kBadgeSize.x, 400}, {1, 1}, {-40 - kBadgeSize.x * 0.5f, -160});
  // With the pivot at the top centre the column hangs down from its anchor point. The x offset is
  // -40 - 150 = -190, so the 300 wide column ends 40 from the right edge.
  column.SetPivot({0.5f, 1.0f});
  auto& counters = column.sceneObject().AddComponent<UICounterManager>();
  auto& stack = column.sceneObject().AddComponent<VerticalLayoutGroup>();
  stack.spacing = 16;
  stack.childAlignment = TextAnchor::UpperCenter;
  counters.timersLayout = column;
  // As with the tiles, only the scene pointer is kept and a builder is made for each badge.
  counters.timerPrefab = [scene = &scene](RectTransform& at) -> UICounter* {
    UiBuilder later(*scene);
    RectTransform& badge = later.Element(at, "Counter", kBadgeSize, {0.5f, 0.5f}, {0, 0});
    auto& counter = badge.sceneObject().AddComponent<UICounter>();
    later.Panel(badge, "Shadow", 40, kBadgeSize, {0.5f, 0.5f}, {0, -6}, UiBuilder::Hex(0x000000, 0.35f));
    Image& back = later.Panel(badge, "Background", 40, kBadgeSize, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kInk, 0.75f));
    back.SetType(Image::Type::Simple);
    back.SetPreserveAspect(false);
    counter.timerBackground = back;
    // Lies over the background picture and under the icon and texts, darkening the picture so that
    // the words stay readable.
    later.Panel(badge, "Tint", 40, kBadgeSize, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kInk, 0.35f));
    later.Picture(badge, "IconBack", UiSprites::Circle(), {96, 96}, {0, 0.5f}, {54, 0}, UiBuilder::Hex(kInk, 0.55f));
    counter.timerIcon = later.Picture(badge, "Icon", nullptr, {90, 90}, {0, 0.5f}, {54, 0});
    // The text box is 190 wide around x = 200, so it runs from 105 to 295: just clear of the icon
    // disc, which ends at 54 + 48 = 102, and inside the 300 wide badge.
    counter.timerNameText = later.Label(badge, "Name", "", 28, {190, 40}, {0, 0.5f}, {200, 22},
                                        UiBuilder::Hex(0xFFFFFF, 0.9f), Text::Effect::None);
    Text& value = later.Label(badge, "Value", "", 46, {190, 56}, {0, 0.5f}, {200, -18}, UiBuilder::Hex(kGold),
                              Text::Effect::Outline);
    counter.timerTimeText = value;
    return &counter;
  };
  return counters;
}
