/*
 * Builds the whole game interface in one pass and returns the UIManager that ties it together. The
 * manager sits on the main canvas, and each part is built under that canvas and then stored in one
 * of its fields, through which the rest of the game reaches it. The order of the calls matters:
 * later children of the root cover earlier ones, and some steps need a part built before them.
 * Only the black fade has its own canvas, with a higher sorting order. Button handlers read the
 * manager when pressed, so they may refer to screens built later.
 */
#include "ui/game_interface.h"

#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "progression/shop_interface.h"
#include "progression/ui_boosters_interface.h"
#include "progression/ui_counter_manager.h"
#include "progression/ui_shop.h"
#include "progression/ui_chest_room.h"
#include "progression/ui_leagues_progress.h"
#include "progression/upgrades_ui.h"
#include "ui/end_screens.h"
#include "ui/league_emblems.h"
#include "ui/ui_builder.h"
#include "ui/ui_debug.h"
#include "ui/ui_debug_panel.h"
#include "ui/ui_game.h"
#include "ui/ui_manager.h"
#include "ui/tutorial.h"
#include "ui/ui_effects.h"
#include "ui/ui_players_list_screen.h"
#include "ui/ui_popups.h"
#include "ui/ui_settings.h"
#include "ui/ui_settings_screen.h"

using namespace platform;

namespace {

constexpr int kLeaguePoints = 15;  // at least the longest league
constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kGold = 0xFFC93C;

Canvas& MakeCanvas(Scene& scene, const std::string& name, int order) {
  SceneObject& object = scene.CreateObject(name);
  object.AddComponent<RectTransform>();  // the canvas would add it at creation, which a held scene delays
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.SetSortingOrder(order);
  // A match of 0.5 gives width and height equal weight when the canvas is scaled to the screen.
  canvas.SetMatchWidthOrHeight(0.5f);
  return canvas;
}

// A dark pill with an icon and a number: one balance.
struct BalanceView {
  Text& amount;
  Image& icon;
};

// Positions are counted from the top left corner. The two pills, 300 wide and centred at x 190 and
// 570, cover 40 to 340 and 420 to 720. The icon is taller than the pill, 104 against 92, and hangs
// over its left end on purpose of the layout, ending at 76 just before the text box starts at 80.
BalanceView Balance(UiBuilder& ui, RectTransform& parent, UiIcon icon, Vec2 offset) {
  Image& pill = ui.Panel(parent, "Balance", 40, {300, 92}, {0, 1}, offset, UiBuilder::Hex(kInk, 0.55f));
  Image& iconImage = ui.Icon(pill, icon, {104, 104}, {0, 0.5f}, {24, 0});
  Text& amount = ui.Label(pill, "Amount", "0", 50, {200, 92}, {0, 0.5f}, {180, 0}, UiBuilder::Hex(0xFFFFFF),
                          Text::Effect::None);
  // With left alignment a growing number extends to the right and never runs into the icon.
  amount.SetAlignment(TextAnchor::MiddleLeft);
  return {amount, iconImage};
}

void BuildLeagueBar(UiBuilder& ui, RectTransform& menu, UIManager& manager) {
  RectTransform& bar = ui.Element(menu, "LeaguesProgress", {1000, 300}, {0.5f, 1}, {0, -640});
  auto& league = bar.sceneObject().AddComponent<UILeaguesProgress>();
  ui.Panel(bar, "Back", 60, {1000, 250}, {0.5f, 0.5f}, {0, -20}, UiBuilder::Hex(kInk, 0.5f));
  league.levelText = ui.Label(bar, "Caption", "LEVEL 1", 72, {700, 100}, {0.5f, 1}, {0, -40},
                              UiBuilder::Hex(kGold), Text::Effect::Outline);

  const auto& emblems = LeagueEmblems::All();
  league.stageSkins = emblems;
  // The first two emblems are read without a size check, so the list must hold at least two.
  league.currentSkin = ui.Picture(bar, "CurrentLeague", emblems[0], {150, 150}, {0, 0.5f}, {80, -30});
  league.nextSkin = ui.Picture(bar, "NextLeague", emblems[1], {150, 150}, {1, 0.5f}, {-80, -30});

  RectTransform& row = ui.Element(bar, "Points", {640, 60}, {0.5f, 0.5f}, {0, -45});
  // The layout places the holders in the row. Fifteen dots of 36 with fourteen gaps of 6 take 624
  // of the 640 available, so a larger dot, gap or count would overflow; a shorter row stays
  // centred.
  auto& layout = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
  layout.spacing = 6;
  layout.childAlignment = TextAnchor::MiddleCenter;
  league.layout = row;
  const auto dot = UiSprites::Circle();
  for (int i = 0; i < kLeaguePoints; ++i) {
    // Each dot is a holder with two pictures on top of each other. The layout moves only the
    // holder; parenting the pictures straight to the row would set them side by side.
    RectTransform& holder = ui.Element(row, "Holder", {36, 36}, {0.5f, 0.5f}, {0, 0});
    ui.Picture(holder, "Track", dot, {36, 36}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xFFFFFF, 0.22f));
    // Only the upper picture is stored, in order from left to right, so the index in this list is
    // the position on the bar. The pale track under it stays as it is.
    league.levelsPointsFill.emplace_back(&ui.Picture(holder, "Point", dot, {36, 36}, {0.5f, 0.5f}, {0, 0}));
  }
  league.currentSprite = UiSprites::RoundedFrame(18, 8);
  league.completeSprite = dot;

  // Key markers along the bottom of the bar: after 5, 10 and 14 stages.
  for (int k = 0; k < 3; ++k)
    league.keysDone.emplace_back(
        &ui.Icon(bar, UiIcon::Key, {64, 64}, {0.5f, 0}, {-80.0f + 80.0f * k, 50}));

  // Label 0 marks a booster stage ahead on the bar.
  Image& booster = ui.Panel(bar, "BoosterLabel", 18, {70, 44}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xF97316));
  ui.Icon(booster, UiIcon::Star, {34, 34}, {0.5f, 0.5f}, {0, 0});
  booster.sceneObject().SetActive(false);
  league.labels.emplace_back(&booster.rectTransform());

  // No entry may exceed kLeaguePoints, since only that many dots are built above. The longest
  // here, 15, uses them all.
  league.stagesInLeague = {10, 15};
  manager.leaguesProgress = league;
}

// The notices of a run, over the in-run display: under the progress bar the
// points with their rising gains, then the fever bar; the near-miss and
// size-up notices above the middle; the coin pickup below it.
void BuildPopups(UiBuilder& ui, RectTransform& hud, UIManager& manager) {
  // The layer is a child of the in-run display, so it fades with that display and inherits its
  // rule of not blocking taps.
  RectTransform& layer = ui.Stretch(hud, "Popups");
  auto& popups = layer.sceneObject().AddComponent<UIPopups>();

  RectTransform& score = ui.Element(layer, "Points", {600, 260}, {0.5f, 1}, {0, -300});
  // Unlike the coin and fever groups below, this one is not made transparent here; only the rising
  // gain inside it starts hidden.
  popups.pointsGroup = score.sceneObject().AddComponent<CanvasGroup>();
  popups.pointsGroup->SetBlocksRaycasts(false);
  Image& star = ui.Icon(score, UiIcon::Star, {84, 84}, {0.5f, 1}, {-120, -60});
  (void)star;
  popups.pointsText = ui.Label(score, "Total", "0", 96, {300, 120}, {0.5f, 1}, {30, -60}, UiBuilder::Hex(kGold),
                               Text::Effect::Outline);
  popups.pointsText->SetAlignment(TextAnchor::MiddleLeft);
  Text& rising = ui.Label(score, "AddPoints", "+1", 80, {300, 110}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xFFFFFF),
                          Text::Effect::Outline);
  rising.sceneObject().SetActive(false);
  popups.addPointsText = rising;

  RectTransform& coins = ui.Element(layer, "CoinsPickup", {420, 130}, {0.5f, 0.5f}, {0, -330});
  auto& coinGroup = coins.sceneObject().AddComponent<CanvasGroup>();
  // The pickup notice is hidden by alpha alone and its object stays active, so raising the alpha
  // is enough to show it.
  coinGroup.SetAlpha(0.0f);
  coinGroup.SetBlocksRaycasts(false);
  ui.Panel(coins, "Back", 60, {420, 130}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kInk, 0.6f));
  ui.Icon(coins, UiIcon::Coin, {110, 110}, {0, 0.5f}, {80, 0});
  Text& amount = ui.Label(coins, "Amount", "+1", 88, {260, 130}, {0, 0.5f}, {270, 2}, UiBuilder::Hex(kGold),
                          Text::Effect::Outline);
  amount.SetAlignment(TextAnchor::MiddleLeft);
  popups.coinsPickup = coinGroup;

  RectTransform& fever = ui.Element(layer, "FeverMode", {760, 170}, {0.5f, 1}, {0, -500});
  auto& feverGroup = fever.sceneObject().AddComponent<CanvasGroup>();
  feverGroup.SetAlpha(0.0f);
  feverGroup.SetBlocksRaycasts(false);
  Image& badge = ui.Panel(fever, "Badge", 40, {330, 84}, {0.5f, 1}, {0, -42}, UiBuilder::Hex(0xF97316));
  ui.Label(badge, "Caption", "FEVER!", 64, {330, 84}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);
  // The badge and the group are stored separately, so the caption can be animated without moving
  // the slider.
  popups.feverModePopup = badge;
  Slider& feverSlider = ui.Bar(fever, "Track", {700, 36}, {0.5f, 0}, {0, 30}, UiBuilder::Hex(kInk, 0.7f),
                                UiBuilder::Hex(0xFB923C));
  feverSlider.SetRange(0.0f, 1.0f);
  popups.feverModeSlider = feverSlider;
  popups.feverModeGroup = feverGroup;
  // The fever bar is hidden twice, by alpha 0 and by an inactive object. Showing it takes both
  // steps; either one alone leaves it unseen.
  fever.sceneObject().SetActive(false);

  Text& sizeUp = ui.Label(layer, "SizeUp", "SIZE UP!", 120, {900, 160}, {0.5f, 0.5f}, {0, 80},
                          UiBuilder::Hex(0x4ADE80), Text::Effect::Outline);
  sizeUp.sceneObject().SetActive(false);
  popups.sizeUpText = sizeUp;
  Text& nearMiss = ui.Label(layer, "NearMiss", "NEAR\nMISS!", 120, {900, 300}, {0.5f, 0.5f}, {0, 180},
                            UiBuilder::Hex(0xF43F5E), Text::Effect::Outline);
  nearMiss.SetAlpha(0.0f);
  // The field named ComboText holds the near-miss label. It starts active with alpha 0, while the
  // size-up text above starts opaque but inactive, so the two are shown in different ways.
  popups.ComboText = nearMiss;
  manager.popupsModule = popups;
}

// Flying coins and icons pass over every screen: the layer sits near the top.
void BuildEffects(UiBuilder& ui, RectTransform& root, UIManager& manager) {
  RectTransform& layer = ui.Stretch(root, "Effects");
  auto& effects = layer.sceneObject().AddComponent<UIEffects>();
  Image& coin = ui.Icon(layer, UiIcon::Coin, {90, 90}, {0.5f, 0.5f}, {0, 0});
  // The icon call takes no name, so the object is named afterwards.
  coin.sceneObject().SetName("UICoin");
  coin.sceneObject().SetActive(false);
  effects.UICoin = &coin.sceneObject();
  manager.effects = effects;
}

}  // namespace

// The caller passes what PLAY should do; an empty function is allowed and makes the button do
// nothing. The builder is a local helper, while the objects it makes belong to the scene and
// outlive this call.
Ref<UIManager> BuildGameInterface(Scene& scene, std::function<void()> onPlay) {
  UiBuilder ui(scene);
  Canvas& canvas = MakeCanvas(scene, "Interface", 0);
  // The transform is dereferenced without a check. This holds because MakeCanvas adds it
  // explicitly before the canvas.
  RectTransform& root = *canvas.GetComponent<RectTransform>();
  auto& manager = canvas.sceneObject().AddComponent<UIManager>();

  // --- balances (shown on the start menu, faded out in the run) ---------
  RectTransform& money = ui.Stretch(root, "Money");
  // Despite its name, moneyText is the canvas group over both balances, so its alpha fades coins
  // and rubies together. The numbers themselves are coinsText and rubiesText.
  manager.moneyText = money.sceneObject().AddComponent<CanvasGroup>();
  const BalanceView coins = Balance(ui, money, UiIcon::Coin, {190, -90});
  const BalanceView rubies = Balance(ui, money, UiIcon::Ruby, {570, -90});
  manager.coinsText = coins.amount;
  manager.coinsIcon = coins.icon;
  manager.rubiesText = rubies.amount;
  manager.rubyIcon = rubies.icon;

  // --- start menu ------------------------------------------------------------
  RectTransform& menu = ui.Stretch(root, "StartMenu");
  manager.startMenu = menu.sceneObject().AddComponent<CanvasGroup>();

  Image& gear = ui.Panel(menu, "SettingsButton", 40, {120, 120}, {1, 1}, {-90, -90}, UiBuilder::Hex(kInk, 0.55f));
  gear.SetRaycastTarget(true);
  ui.Icon(gear, UiIcon::Gear, {84, 84}, {0.5f, 0.5f}, {0, 0});
  auto& settingsButton = gear.sceneObject().AddComponent<Button>();
  settingsButton.SetTransition(Selectable::Transition::Scale);
  // The settings screen is built further down, so the handler looks it up when pressed instead of
  // capturing it now. While it is unset, a press does nothing.
  settingsButton.onClick.Add(manager, [&manager] {
    if (manager.settings) manager.settings->Show();
  });
  manager.settingsButton = settingsButton;

  ui.Label(menu, "Title", "KNIFELINE", 140, {1000, 180}, {0.5f, 1}, {0, -330}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);
  BuildLeagueBar(ui, menu, manager);

  // Nickname field.
  Image& nameBack = ui.Panel(menu, "NameField", 44, {620, 110}, {0.5f, 0}, {0, 620}, UiBuilder::Hex(0xFFFFFF, 0.92f));
  // The input field sits on the panel, so a tap anywhere on the panel reaches it, not just one on
  // the letters. The label inside only shows the text, up to 16 characters.
  nameBack.SetRaycastTarget(true);
  Text& nameText = ui.Label(nameBack, "Text", "", 54, {560, 110}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kInk),
                            Text::Effect::None);
  auto& field = nameBack.sceneObject().AddComponent<InputField>();
  field.SetTextComponent(&nameText);
  field.SetCharacterLimit(16);
  manager.nameField = field;
  ui.Label(menu, "NameCaption", "YOUR NAME", 40, {620, 60}, {0.5f, 0}, {0, 712}, UiBuilder::Hex(0xE2E8F0),
           Text::Effect::Shadow);

  Button& play = ui.TextButton(menu, "PlayButton", "PLAY", {640, 190}, {0.5f, 0}, {0, 360},
                               UiBuilder::Hex(0x22C55E), 104);
  play.SetTransition(Selectable::Transition::Scale);
  // The callback is moved into the handler, so onPlay must not be used after this point. The test
  // inside matters because calling an empty std::function throws.
  play.onClick.Add(manager, [onPlay = std::move(onPlay)] {
    if (onPlay) onPlay();
  });
  ui.Label(menu, "Hint", "Tap where the knife should fly", 44, {900, 70}, {0.5f, 0}, {0, 220},
           UiBuilder::Hex(0xFFFFFF, 0.85f), Text::Effect::Shadow);

  // The panel is a child of the start menu, so it fades and disappears with it.
  manager.debugModule = BuildDebugPanel(ui, menu);

  // --- the shop, over the start menu; the balances stay in view above it ----
  UIShop& shop = BuildShopScreen(ui, scene, root, menu, manager);
  manager.playersScreen = UIPlayersScreen::Build(ui, root, menu);
  // This must come after the shop is built. For example, with Money at 0, StartMenu at 1 and the
  // shop at 2, moving Money to 2 shifts the others down by one and leaves the balances just above
  // the shop.
  money.transform().SetSiblingIndex(shop.transform().GetSiblingIndex());

  // --- the counter badges under the balances -------------------------------
  manager.countersModule = BuildCounterBadges(ui, scene, root);

  // --- in-run display --------------------------------------------------------
  RectTransform& hud = ui.Stretch(root, "Game");
  auto& game = hud.sceneObject().AddComponent<UIGame>();
  game.canvas = hud.sceneObject().AddComponent<CanvasGroup>();
  // The display covers the whole screen during a run, so it must let taps through to the stage.
  // This also holds for the popups built under it.
  game.canvas->SetBlocksRaycasts(false);
  RectTransform& sliderRoot = ui.Element(hud, "Progress", {760, 150}, {0.5f, 1}, {0, -120});
  game.sliderGroup = sliderRoot.sceneObject().AddComponent<CanvasGroup>();
  game.sliderGroup->SetAlpha(0.0f);
  game.sliderGroup->SetBlocksRaycasts(false);
  Image& stageBadge = ui.Panel(sliderRoot, "StageBadge", 40, {150, 100}, {0, 0.5f}, {60, 0}, UiBuilder::Hex(kGold));
  game.progressLevelText = ui.Label(stageBadge, "Number", "1", 60, {150, 100}, {0.5f, 0.5f}, {0, 2},
                                    UiBuilder::Hex(kInk), Text::Effect::None);
  // The track is 560 wide and centred at 440, so it covers x 160 to 720 and clears the stage
  // badge, which ends at 135.
  Slider& slider = ui.Bar(sliderRoot, "Track", {560, 44}, {0, 0.5f}, {440, 0}, UiBuilder::Hex(kInk, 0.6f),
                          UiBuilder::Hex(0xEF4444));
  slider.SetValue(0.0f);
  game.progressSlider = slider;
  manager.gameModule = game;
  BuildPopups(ui, hud, manager);
  // Built after the in-run display, the tutorial lies over it.
  manager.tutorial = UITutorial::Build(ui, root);

  // --- the win, fail and revive screens ----------------------------------
  BuildEndScreens(ui, root, manager);
  BuildChestRoomScreen(ui, root, manager);

  // --- upgrades, settings and the rating prompt, over the start menu ---------
  BuildUpgradesScreen(ui, root, menu, manager);
  BuildSettingsScreen(ui, root, manager);
  BuildRateUsScreen(ui, root, manager);

  // Flying icons must cover the screens above, so a new screen that they should pass over has to
  // be built before this call.
  BuildEffects(ui, root, manager);

  // --- the booster screen, over the start menu --------------------------------
  BuildBoostersScreen(ui, scene, root, manager);

  // --- countdown -------------------------------------------------------------
  RectTransform& timerRoot = ui.Element(root, "Timer", {400, 300}, {0.5f, 0.5f}, {0, 200});
  manager.timerCanvas = timerRoot.sceneObject().AddComponent<CanvasGroup>();
  manager.timerCanvas->SetAlpha(0.0f);
  // The countdown comes late in the order and lies over the earlier screens, so it must not catch
  // their taps, even when invisible.
  manager.timerCanvas->SetBlocksRaycasts(false);
  manager.timer = ui.Label(timerRoot, "Value", "", 220, {400, 300}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xFFFFFF),
                           Text::Effect::Outline);

  // --- black fade over everything -------------------------------------------
  Canvas& fadeCanvas = MakeCanvas(scene, "Fade", 100);
  // The picture starts fully opaque, so the interface is covered from the start until the fade is
  // lowered through cameraBlackFade. The sorting order of 100 against 0 keeps it above the main
  // canvas, whatever is added there.
  Image& black = ui.Picture(*fadeCanvas.GetComponent<RectTransform>(), "BlackFade", UiSprites::RoundedRect(1),
                            {0, 0}, {0, 0}, {0, 0}, {0, 0, 0, 1});
  black.rectTransform().SetStretch();
  // Slicing and the free aspect let the small sprite fill a screen of any shape; with its aspect
  // kept, strips at the edges could stay uncovered.
  black.SetType(Image::Type::Sliced);
  black.SetPreserveAspect(false);
  manager.cameraBlackFade = black;

  return manager;
}
