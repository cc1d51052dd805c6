/*
 * Assembles the shop's object tree in code and wires it to a UIShop component, which holds the
 * references and does the actual selling and paging. BuildShopScreen runs once: it lays the screen
 * out from top to bottom, stores the parts the shop must reach in its fields, and leaves the
 * screen inactive. Taps and swipes come back through listeners that call the shop's methods. Pages
 * and tabs are not made here but through two stored functions the shop calls later, which run
 * MakePage and MakeTab. The preview stand lives in the scene, outside the screen's tree, and shows
 * through a gap left in the backdrop.
 */
#include "progression/shop_interface.h"

#include <string>

#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/rect_mask.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_page.h"
#include "progression/ui_shop_slot.h"
#include "progression/ui_shop_tab.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

namespace {

constexpr std::uint32_t kBackdrop = 0x161A36;
constexpr std::uint32_t kStand = 0x2B3A78;
constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kGold = 0xFFC93C;
constexpr std::uint32_t kGreen = 0x22C55E;
constexpr std::uint32_t kBlue = 0x3B82F6;
constexpr std::uint32_t kViolet = 0x8B5CF6;
constexpr std::uint32_t kOrange = 0xF97316;

// Where things sit, in reference pixels from the top of the screen.
constexpr float kTopBar = 160;
// The stand's window lies between kTopBar and this line, 520 units high. The later y values are
// centres: the tab bar covers 690 to 800, the pages 800 to 1480, so moving one row means checking
// its neighbours.
constexpr float kWindowBottom = 680;
constexpr float kTabsY = 745;
constexpr float kPagesY = 1140;
constexpr Vec2 kPageSize{1080, 680};
constexpr Vec2 kTileSize{400, 290};
constexpr int kSlotsPerPage = 4;
constexpr float kDotsY = 1505;
constexpr float kButtonsY = 1600;
// Well beyond the preview camera's far plane of 10, so the stage and the stand's camera stay out
// of each other's way.
constexpr Vec3 kStandPosition{0.0f, 1000.0f, 0.0f};

}  // namespace

// A pulsing button: the holder carries the button and its attention
// animation (so lip, face and labels pulse and show as one); under it a dark
// lip, a coloured face ("Face") with a shine and a flash clipped to it.
UIPerfectButton& PulseButton(UiBuilder& ui, Component& parent, const std::string& name, Vec2 size, Vec2 offset,
                             std::uint32_t colour) {
  RectTransform& holder = ui.Element(parent, name, size, {0.5f, 0.5f}, offset);
  // The lip is the face's own colour at 66 percent, shown 12 units lower, so a new colour needs
  // only one argument.
  ui.Panel(holder, "Lip", size.y * 0.36f, size, {0.5f, 0.5f}, {0, -12},
           UiBuilder::Hex(colour) * Color(0.66f, 0.66f, 0.66f, 1.0f));
  Image& face = ui.Panel(holder, "Face", size.y * 0.36f, size, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(colour));
  face.SetRaycastTarget(true);
  // The mask clips the gloss, flash and flare, which are children of the face. Labels are added to
  // the holder instead and are not cut off by it.
  face.sceneObject().AddComponent<RectMask>();
  ui.Panel(face, "Gloss", size.y * 0.3f, {size.x - 24, size.y * 0.4f}, {0.5f, 1}, {0, -size.y * 0.24f},
           UiBuilder::Hex(0xFFFFFF, 0.16f));
  Image& flash = ui.Panel(face, "Flash", size.y * 0.36f, size, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xFFFFFF, 0.0f));
  // Waits with its centre 50 units left of the face's left edge, where the mask hides it until the
  // animation moves it across. It is 15 percent taller than the face so that the tilt leaves less
  // of a gap at the ends.
  Image& flare = ui.Panel(face, "Flare", 10, {40, size.y * 1.15f}, {0, 0.5f}, {-50, 0}, UiBuilder::Hex(0xFFFFFF, 0.4f));
  flare.transform().SetLocalEulerAngles({0, 0, -22});
  auto& button = holder.sceneObject().AddComponent<Button>();
  // The holder's look belongs to UIPerfectButton; a transition of the Button's own would compete
  // with the pulse.
  button.SetTransition(Selectable::Transition::None);
  auto& pulse = holder.sceneObject().AddComponent<UIPerfectButton>();
  pulse.button = button;
  pulse.flash = flash;
  pulse.flare = flare;
  pulse.StopAnimation(false);
  return pulse;
}

namespace {

// Builds one tile from back to front, since later siblings draw over earlier ones, and hands each
// part the shop changes to the slot. Texts and picture are only placeholders until the slot is
// filled.
UIShopSlot& MakeSlot(UiBuilder& ui, RectTransform& page, Vec2 offset) {
  RectTransform& tile = ui.Element(page, "Slot", kTileSize, {0.5f, 0.5f}, offset);
  auto& slot = tile.sceneObject().AddComponent<UIShopSlot>();
  ui.Panel(tile, "Shadow", 40, kTileSize, {0.5f, 0.5f}, {0, -10}, UiBuilder::Hex(0x000000, 0.3f));
  // Same size and place as the background above it. The green shows because that background is
  // only 55 percent opaque; making it solid would hide the selection.
  Image& selected = ui.Panel(tile, "SelectedBack", 40, kTileSize, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGreen));
  selected.sceneObject().SetActive(false);
  slot.selectedBack = selected;
  Image& back = ui.Panel(tile, "Background", 40, kTileSize, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kInk, 0.55f));
  back.SetRaycastTarget(true);
  slot.background = back;
  slot.icon = ui.Picture(tile, "Icon", nullptr, {250, 250}, {0.5f, 0.5f}, {0, 8});
  slot.fallbackIcon = ui.Icon(tile, UiIcon::Knife, {150, 150}, {0.5f, 0.5f}, {0, 36});
  slot.itemNameText = ui.Label(tile, "Name", "", 42, {380, 60}, {0.5f, 0.5f}, {0, -90}, UiBuilder::Hex(0xFFFFFF),
                               Text::Effect::Shadow);
  slot.lockedImage = ui.Icon(tile, UiIcon::Lock, {76, 76}, {1, 1}, {-46, -46});

  // Badges sit in the top-left corner, the lock in the top-right one.
  Image& film = ui.Panel(tile, "VideoFlag", 28, {170, 60}, {0, 1}, {101, -42}, UiBuilder::Hex(kViolet));
  slot.videoFlagGroup = film.sceneObject().AddComponent<CanvasGroup>();
  ui.Icon(film, UiIcon::Play, {38, 38}, {0, 0.5f}, {32, 0});
  slot.videosText = ui.Label(film, "Count", "0/1", 40, {110, 60}, {0.5f, 0.5f}, {20, 2}, UiBuilder::Hex(0xFFFFFF),
                             Text::Effect::None);
  // Occupies exactly the film badge's rectangle and is drawn over it, so only one of the two
  // groups should be visible at a time.
  Image& level = ui.Panel(tile, "LevelFlag", 28, {170, 60}, {0, 1}, {101, -42}, UiBuilder::Hex(kOrange));
  slot.levelRequiredGroup = level.sceneObject().AddComponent<CanvasGroup>();
  slot.levelRequiredText = ui.Label(level, "Level", "LVL 1", 40, {170, 60}, {0.5f, 0.5f}, {0, 2},
                                    UiBuilder::Hex(0xFFFFFF), Text::Effect::None);

  Image& highlight = ui.Picture(tile, "Highlight", UiSprites::RoundedFrame(40, 10), kTileSize, {0.5f, 0.5f}, {0, 0},
                                UiBuilder::Hex(0xFFFFFF, 0.0f));
  // The frame is cut into slices so its corners keep their shape while the sides stretch to 400 by
  // 290. Preserving the aspect would shrink it inside the tile.
  highlight.SetType(Image::Type::Sliced);
  highlight.SetPreserveAspect(false);
  slot.highlight = highlight;
  // A slot that nobody activates stays invisible, so a page need not use each of its four tiles.
  tile.sceneObject().SetActive(false);
  return slot;
}

// Makes one page with its ribbon and four hidden slots. The page is placed at the strip's middle;
// lining up several pages is left to the caller.
UIShopPage* MakePage(UiBuilder& ui, RectTransform& strip) {
  RectTransform& rect = ui.Element(strip, "Page", kPageSize, {0.5f, 0.5f}, {0, 0});
  auto& page = rect.sceneObject().AddComponent<UIShopPage>();
  Image& ribbon = ui.Panel(rect, "Ribbon", 30, {520, 64}, {0.5f, 1}, {0, -32}, UiBuilder::Hex(kGold));
  page.pageImage = ribbon;
  page.pageName = ui.Label(ribbon, "Title", "", 42, {520, 64}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(0xFFFFFF),
                           Text::Effect::Outline);
  // Half a tile plus 15 on either side leaves a gap of 30 between tiles: dx is 215 and dy is 160.
  // The centre sits 32 lower, half the ribbon's height, so the top row ends at 273, just under the
  // ribbon's lower edge at 276, and the bottom row at -337, just inside the page's -340.
  const float dx = kTileSize.x * 0.5f + 15.0f;
  const float dy = kTileSize.y * 0.5f + 15.0f;
  const Vec2 centre{0.0f, -32.0f};
  for (int k = 0; k < kSlotsPerPage; ++k) {
    // Fills left to right, then down: k = 0 gives (-215, 128), 1 gives (215, 128), 2 gives (-215,
    // -192) and 3 gives (215, -192). The index in page.slots therefore follows reading order.
    const Vec2 offset = centre + Vec2(k % 2 == 0 ? -dx : dx, k < 2 ? dy : -dy);
    page.slots.emplace_back(&MakeSlot(ui, rect, offset));
  }
  return &page;
}

// Builds both looks of a tab on top of each other: a flat one that carries the Button, and a lit
// one that covers it while the tab is active. Switching tabs is then only a matter of showing or
// hiding the lit object.
UIShopTab* MakeTab(UiBuilder& ui, RectTransform& holder) {
  RectTransform& rect = ui.Element(holder, "Tab", {320, 100}, {0.5f, 0.5f}, {0, 0});
  auto& tab = rect.sceneObject().AddComponent<UIShopTab>();
  Image& flat = ui.Panel(rect, "Button", 34, {320, 100}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0x2D3561));
  flat.SetRaycastTarget(true);
  Text& flatTitle = ui.Label(flat, "Title", "", 44, {320, 100}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(0xA5B4FC),
                             Text::Effect::None);
  auto& button = flat.sceneObject().AddComponent<Button>();
  button.SetTransition(Selectable::Transition::Scale);
  RectTransform& active = ui.Element(rect, "Active", {320, 100}, {0.5f, 0.5f}, {0, 0});
  ui.Panel(active, "Lip", 34, {320, 100}, {0.5f, 0.5f}, {0, -8}, UiBuilder::Hex(0xC2410C));
  Image& lit = ui.Panel(active, "Face", 34, {320, 100}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kOrange));
  Text& litTitle = ui.Label(lit, "Title", "", 48, {320, 100}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(0xFFFFFF),
                            Text::Effect::Outline);
  tab.activeTab = Ref<SceneObject>(&active.sceneObject());
  tab.button = button;
  // Both looks have their own title, so the tab's name has to be written to both or it would
  // change when the tab is selected.
  tab.tabTitles = {Ref<Text>(&litTitle), Ref<Text>(&flatTitle)};
  tab.SetTab(false);
  return &tab;
}

// The shop button on the start menu, with its marker.
void BuildShopButton(UiBuilder& ui, RectTransform& menu, UIShop& shop) {
  RectTransform& holder = ui.Element(menu, "ShopButtonHolder", {180, 180}, {0, 0}, {120, 370});
  ui.Panel(holder, "Lip", 50, {180, 180}, {0.5f, 0.5f}, {0, -12}, UiBuilder::Hex(0xB45309));
  Image& face = ui.Panel(holder, "ShopButton", 50, {180, 180}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(0xF59E0B));
  face.SetRaycastTarget(true);
  ui.Icon(face, UiIcon::ShopBag, {104, 104}, {0.5f, 0.5f}, {0, 18});
  ui.Label(face, "Label", "SHOP", 40, {180, 50}, {0.5f, 0}, {0, 30}, UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  // The Button sits on the face rather than the holder, so the press effect scales the face with
  // its icon and label while the lip and marker keep their size.
  auto& button = face.sceneObject().AddComponent<Button>();
  button.SetTransition(Selectable::Transition::Scale);
  // The listener keeps a plain reference to the shop, as the others below do, so it must not run
  // after the shop is destroyed.
  button.onClick.Add(shop, [&shop] { shop.Show(); });
  Image& marker = ui.Picture(holder, "ShopMarker", UiSprites::Circle(), {60, 60}, {1, 1}, {-14, -14},
                             UiBuilder::Hex(0xEF4444));
  ui.Label(marker, "Mark", "!", 44, {60, 60}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(0xFFFFFF), Text::Effect::None);
  marker.sceneObject().SetActive(false);
  shop.shopButtonMarker = marker.rectTransform();
}

// The stand far above the stage, turned by the shop, and its camera, which
// sees only the "UI" layer and fills the stand's window of the screen.
void BuildStand(Scene& scene, UIShop& shop) {
  SceneObject& stand = scene.CreateObject("ShopStand");
  stand.transform().SetPosition(kStandPosition);
  SceneObject& holder = scene.CreateObject("PreviewHolder", &stand.transform());
  scene.CreateObject("Turntable", &holder.transform());
  shop.previewHolder = holder.transform();
  // The camera is a child of the stand and not of the holder, so turning the holder turns the
  // knife and leaves the view still.
  SceneObject& eye = scene.CreateObject("ShopPreviewCamera", &stand.transform());
  // At 1.25 units a 30 degree view spans about 0.67 units (2 x 1.25 x tan 15), which is the room a
  // preview model has at the holder's origin.
  eye.transform().SetLocalPosition({0.0f, 0.0f, -1.25f});
  auto& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 30.0f;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 10.0f;
  camera.clearFlags = Camera::ClearFlags::SolidColor;
  camera.backgroundColor = UiBuilder::Hex(kStand);
  // A preview model has to be on this layer itself, or the window shows only the stand's plain
  // colour.
  camera.cullingMask = LayerMask::Of(layers::kUI);
  camera.depth = 10.0f;
  // Starts switched off with its object, so the window costs no extra rendering until the shop
  // turns it on.
  eye.SetActive(false);
  shop.previewCamera = camera;
}

}  // namespace

// Returns the finished shop, still hidden. The caller must keep the scene alive as long as the
// shop, because the page and tab functions hold a plain pointer to it.
UIShop& BuildShopScreen(UiBuilder& ui, Scene& scene, RectTransform& root, RectTransform& menu, UIManager& manager) {
  RectTransform& screen = ui.Stretch(root, "Shop");
  auto& shop = screen.sceneObject().AddComponent<UIShop>();
  shop.canvas = screen.sceneObject().AddComponent<CanvasGroup>();

  // The backdrop leaves the stand's window open: the stand's camera draws there.
  Image& top = ui.Panel(screen, "TopBack", 1, {0, kTopBar}, {0.5f, 1}, {0, -kTopBar * 0.5f}, UiBuilder::Hex(kBackdrop));
  top.rectTransform().SetAnchors({0, 1}, {1, 1});
  // The size delta is measured against the anchors, so it is set after them: with anchors across
  // the full width, 0 means as wide as the screen.
  top.rectTransform().SetSizeDelta({0, kTopBar});
  top.SetRaycastTarget(true);
  Image& bottom = ui.Panel(screen, "BottomBack", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(kBackdrop));
  bottom.rectTransform().SetStretch();
  // Stretched over the whole screen first, then its top edge is pulled down by 680, so it covers
  // whatever is below the window on a screen of any height.
  bottom.rectTransform().SetOffsetMax({0, -kWindowBottom});
  bottom.SetRaycastTarget(true);
  RectTransform& window = ui.Element(screen, "StandWindow", {0, kWindowBottom - kTopBar}, {0.5f, 1},
                                     {0, -(kTopBar + kWindowBottom) * 0.5f});
  // Height 680 - 160 = 520 and centre (160 + 680) / 2 = 420 below the top, which fits the gap
  // between the two backdrop panels exactly.
  window.SetAnchors({0, 1}, {1, 1});
  window.SetSizeDelta({0, kWindowBottom - kTopBar});
  shop.previewWindow = window;
  Image& glass = ui.Panel(window, "Catch", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x000000, 0.0f));
  glass.rectTransform().SetStretch();
  glass.SetRaycastTarget(true);  // the stage behind takes no taps
  ui.Picture(window, "Pedestal", UiSprites::Circle(), {520, 70}, {0.5f, 0}, {0, 62}, UiBuilder::Hex(0x000000, 0.28f))
      .SetPreserveAspect(false);
  Image& plate = ui.Panel(window, "NamePlate", 36, {460, 76}, {0.5f, 0}, {0, 62}, UiBuilder::Hex(kInk, 0.8f));
  shop.previewName = ui.Label(plate, "Name", "", 46, {460, 76}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(kGold),
                              Text::Effect::None);
  BuildStand(scene, shop);

  // Close.
  Image& close = ui.Picture(screen, "ExitButton", UiSprites::Circle(), {116, 116}, {1, 1}, {-86, -80},
                            UiBuilder::Hex(0xEF4444));
  close.SetRaycastTarget(true);
  ui.Icon(close, UiIcon::Close, {64, 64}, {0.5f, 0.5f}, {0, 0});
  auto& exit = close.sceneObject().AddComponent<Button>();
  exit.SetTransition(Selectable::Transition::Scale);
  exit.onClick.Add(shop, [&shop] { shop.ExitShop(); });
  shop.exitButton = exit;

  // Tabs.
  RectTransform& tabBar = ui.Element(screen, "Tabs", {1040, 110}, {0.5f, 1}, {0, -kTabsY});
  auto& row = tabBar.sceneObject().AddComponent<HorizontalLayoutGroup>();
  row.spacing = 20;
  row.childAlignment = TextAnchor::MiddleCenter;
  // The templates are made when the catalogue loads, after this builder is gone.
  shop.shopTabPrefab = [scene = &scene, bar = Ref<RectTransform>(&tabBar)](UIShop&) -> UIShopTab* {
    UiBuilder later(*scene);
    // The Ref turns empty when the tab bar is destroyed, and the shop then gets null instead of a
    // tab under a dead parent.
    return bar ? MakeTab(later, *bar) : nullptr;
  };

  // The page strip.
  Image& viewport = ui.Panel(screen, "Pages", 1, kPageSize, {0.5f, 1}, {0, -kPagesY}, UiBuilder::Hex(0x000000, 0.0f));
  // The viewport is fully transparent but still takes touches, so a swipe that begins between two
  // tiles also reaches the scroll view.
  viewport.SetRaycastTarget(true);
  // Pages stand side by side in the strip; the mask hides those outside the viewport.
  viewport.sceneObject().AddComponent<RectMask>();
  auto& scroll = viewport.sceneObject().AddComponent<PagedScrollView>();
  RectTransform& strip = ui.Element(viewport, "Strip", kPageSize, {0.5f, 0.5f}, {0, 0});
  scroll.SetContent(&strip);
  // A finished swipe and a tap on a dot both end in SwipePage, so the shop has one place that
  // follows the page.
  scroll.onPageChanged.Add(shop, [&shop](int page) { shop.SwipePage(page); });
  shop.scroll = scroll;
  shop.pagesRect = strip;
  shop.pagePrefab = [scene = &scene, bar = Ref<RectTransform>(&strip)](UIShop&) -> UIShopPage* {
    UiBuilder later(*scene);
    return bar ? MakePage(later, *bar) : nullptr;
  };

  RectTransform& dots = ui.Element(screen, "Dots", {400, 40}, {0.5f, 1}, {0, -kDotsY});
  auto& dotRow = dots.sceneObject().AddComponent<HorizontalLayoutGroup>();
  dotRow.spacing = 22;
  dotRow.childAlignment = TextAnchor::MiddleCenter;
  // A dot also takes a tap to its page.
  for (int i = 0; i < 5; ++i) {
    Image& dot = ui.Picture(dots, "Dot_" + std::to_string(i), UiSprites::Circle(), {30, 30}, {0.5f, 0.5f}, {0, 0});
    dot.SetRaycastTarget(true);
    // The index is captured by value because the loop variable is gone when the tap comes. A tap
    // while the shop is running is dropped.
    dot.sceneObject().AddComponent<Button>().onClick.Add(shop, [&shop, i] {
      if (!shop.isRunning) shop.SwipePage(i);
    });
    // Dot i stands for page i, so the order here must match the order of pages. There are five
    // dots however many pages the catalogue has.
    shop.toggles.emplace_back(&dot);
  }

  // The button row.
  RectTransform& buttons = ui.Element(screen, "ButtonRow", {1000, 170}, {0.5f, 1}, {0, -kButtonsY});
  shop.buttonGroup = buttons.sceneObject().AddComponent<CanvasGroup>();
  // The row is 1000 wide: this button spans -480 to 80 and the one to its right 105 to 485,
  // leaving 25 between them.
  UIPerfectButton& buy = PulseButton(ui, buttons, "BuyButton", {560, 156}, {-200, 0}, kGreen);
  ui.Label(buy, "Label", "BUY", 60, {220, 120}, {0, 0.5f}, {140, 4}, UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  ui.Icon(buy, UiIcon::Coin, {74, 74}, {0.5f, 0.5f}, {40, 0});
  Text& price = ui.Label(buy, "Price", "0", 60, {220, 120}, {0.5f, 0.5f}, {180, 4}, UiBuilder::Hex(0xFFFFFF),
                         Text::Effect::Outline);
  // Left-aligned, so a longer price grows away from the coin instead of over it.
  price.SetAlignment(TextAnchor::MiddleLeft);
  buy.button->onClick.Add(shop, [&shop] { shop.Buy(true); });
  shop.buyButton = buy;
  shop.priceText = price;

  UIPerfectButton& coinsVideo = PulseButton(ui, buttons, "WatchAdButton", {380, 156}, {295, 0}, kBlue);
  ui.Icon(coinsVideo, UiIcon::Play, {62, 62}, {0, 0.5f}, {62, 0});
  // Taken from the shop's constant, so the label follows when the amount changes.
  ui.Label(coinsVideo, "Amount", "+" + std::to_string(UIShop::kFreeCoins), 56, {170, 120}, {0.5f, 0.5f}, {10, 4},
           UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  ui.Icon(coinsVideo, UiIcon::Coin, {64, 64}, {1, 0.5f}, {-60, 0});
  coinsVideo.button->onClick.Add(shop, [&shop] { shop.GetMoneysForADVideo(); });
  shop.watchADButton = coinsVideo;

  // Has the same place and size as the coin video button, so the shop must show one or the other.
  UIPerfectButton& skinVideo = PulseButton(ui, buttons, "VideoSkinButton", {380, 156}, {295, 0}, kViolet);
  ui.Icon(skinVideo, UiIcon::Play, {62, 62}, {0, 0.5f}, {62, 0});
  ui.Label(skinVideo, "Label", "FREE", 56, {170, 120}, {0.5f, 0.5f}, {10, 4}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);
  ui.Icon(skinVideo, UiIcon::Knife, {70, 70}, {1, 0.5f}, {-60, 0});
  skinVideo.button->onClick.Add(shop, [&shop] { shop.GetSkinForADVideo(); });
  shop.videoSkinButton = skinVideo;

  // Lies where the button row is and starts with alpha 0, so it can be faded in when the row is
  // faded out.
  shop.lockedText = ui.Label(screen, "LockedNote", "Win stages and watch videos to unlock these", 40, {980, 120},
                             {0.5f, 1}, {0, -kButtonsY}, UiBuilder::Hex(0xE2E8F0, 0.0f), Text::Effect::Shadow);

  RectTransform& custom = ui.Element(screen, "CustomButtonHolder", {720, 170}, {0.5f, 1}, {0, -kButtonsY});
  UIPerfectButton& watch = PulseButton(ui, custom, "WatchVideoButton", {680, 156}, {0, 0}, kViolet);
  ui.Icon(watch, UiIcon::Play, {70, 70}, {0, 0.5f}, {90, 0});
  ui.Label(watch, "Label", "WATCH VIDEO", 58, {520, 120}, {0.5f, 0.5f}, {40, 4}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);
  // The group lets the button fade with its labels. The button is inactive while its holder stays
  // active, so showing it means activating the button's own object.
  watch.sceneObject().AddComponent<CanvasGroup>();
  watch.sceneObject().SetActive(false);
  shop.customEventButton = watch.button;

  // The burst over a newly won skin.
  RectTransform& burst = ui.Element(screen, "BuyEffect", {0, 0}, {0.5f, 0.5f}, {0, 0});
  // The stars start transparent in one point at the screen's centre; spreading and fading them is
  // left to whoever plays the effect.
  for (int i = 0; i < 10; ++i) ui.Icon(burst, UiIcon::Star, {64, 64}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGold, 0.0f));
  burst.sceneObject().SetActive(false);
  shop.selectEffect = burst;

  BuildShopButton(ui, menu, shop);
  // Hidden last, after the parts are in place. The shop button hangs under the menu, not under
  // this screen, so it stays usable and can open it.
  screen.sceneObject().SetActive(false);
  manager.shop = shop;
  return shop;
}
