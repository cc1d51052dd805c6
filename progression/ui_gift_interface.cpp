/*
 * Builds the gift screen in code and fills in the references that UIGift works with later. The 3D
 * half is a stand placed in the scene, holding the box, the knife's holder, the effects and a
 * camera; the flat half is a tree of panels, labels and buttons that leaves a window open for that
 * camera. The component is added first, because both halves write into it. The plain and the
 * exposed gift share the layout and differ in the component, some texts and whether the name plate
 * can be hidden. The screen is switched off at the end and waits for EnableGift.
 */
#include "progression/ui_gift_interface.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/preview_stage.h"
#include "progression/shop_interface.h"
#include "progression/ui_exposed_gift.h"
#include "progression/ui_gift.h"
#include "ui/ui_builder.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

namespace {

using namespace UiColours;

constexpr std::uint32_t kBackdrop = 0x1A1035;
constexpr std::uint32_t kStage = 0x2A1B5C;

// Where things sit, in reference pixels from the top of the screen.
constexpr float kWindowTop = 360;
// With kWindowTop this leaves a window 1360 - 360 = 1000 high, its centre 860 below the top edge.
constexpr float kWindowBottom = 1360;
constexpr int kRays = 12;

// The stand: far above the stage and the shop's stand, out of every other
// camera's reach.
constexpr Vec3 kStandPosition{0.0f, 2000.0f, 0.0f};

// A template's copy under `parent`, `at` from it.
SceneObject* Place(const std::string& path, Transform& parent, Vec3 at) {
  auto source = Resources::Load<Template>(path);
  // A template that does not load gives null. Callers then leave the matching reference empty, and
  // UIGift tests each of these before use.
  if (!source) return nullptr;
  SceneObject* object = Instantiate(**source, &parent);
  if (object) object->transform().SetLocalPosition(at);
  return object;
}

void BuildStand(Scene& scene, UIGift& gift) {
  SceneObject& stand = scene.CreateObject("GiftStand");
  stand.transform().SetPosition(kStandPosition);

  // The camera stands at z = -4.2, so larger z is farther away: the halo lies behind the box, and
  // the glow and the burst in front of it.
  Place("Gifts/GiftHalo", stand.transform(), {0.0f, 0.0f, 1.5f});

  if (SceneObject* box = Place("Gifts/GiftBox", stand.transform(), {0.0f, -0.78f, 0.0f})) {
    gift.gift = Ref<SceneObject>(box);
    gift.giftAnimator = box->GetComponent<Animator>();
  }
  // The knife's copy is scaled up to 200 by the screen; the space it sits in
  // brings that back to about its size in the hand, twice over.
  SceneObject& space = scene.CreateObject("PreviewSpace", &stand.transform());
  space.transform().SetLocalPosition({0.0f, 0.5f, -0.45f});
  // 200 * 0.0085 = 1.7, the size at which the copy ends up. Changing this or the 200 in
  // InstantiatePreview changes the knife's size on screen.
  space.transform().SetLocalScale(Vec3(0.0085f));
  // A separate object under the scaled space: UIGift sets the holder's scale to 1 and moves and
  // turns it, which would wipe out the 0.0085 if both were one object.
  SceneObject& holder = scene.CreateObject("TreasureHolder", &space.transform());
  gift.treasurePreviewHolder = holder.transform();

  if (SceneObject* glow = Place("Particles/GiftGlow", stand.transform(), {0.0f, 0.0f, -0.1f}))
    gift.itemFX = glow->GetComponent<ParticleSystem>();
  if (SceneObject* burst = Place("Particles/GiftBurst", stand.transform(), {0.0f, -0.2f, -0.3f}))
    gift.openGiftFX = burst->GetComponent<ParticleSystem>();

  gift.giftCamera = AddPreviewCamera(scene, stand.transform(), "GiftCamera", {0.0f, 0.0f, -4.2f}, 32.0f, 0.1f,
                                     UiBuilder::Hex(kStage), 11.0f);

  // Must follow the last Place, as it reaches only children that exist by now. The knife's copy
  // comes later and gets its layer in InstantiatePreview.
  SetLayerRecursively(stand, layers::kUI);
}

}  // namespace

UIGift& BuildGiftScreen(UiBuilder& ui, Scene& scene, RectTransform& root, bool exposed) {
  RectTransform& screen = ui.Stretch(root, exposed ? "ExposedGift" : "Gift");
  UIGift& gift = exposed ? static_cast<UIGift&>(screen.sceneObject().AddComponent<UIExposedGift>())
                         : screen.sceneObject().AddComponent<UIGift>();
  // Covers the whole flat screen, so fading this one alpha brings everything in and out.
  gift.group = screen.sceneObject().AddComponent<CanvasGroup>();
  // The stand is created in the scene and not under `screen`, so hiding the screen leaves it in
  // place; UIGift switches its camera instead.
  BuildStand(scene, gift);

  // The backdrop leaves the window open: the stand's camera draws there.
  Image& top = ui.Panel(screen, "TopBack", 1, {0, kWindowTop}, {0.5f, 1}, {0, -kWindowTop * 0.5f},
                        UiBuilder::Hex(kBackdrop));
  top.rectTransform().SetAnchors({0, 1}, {1, 1});
  // Set after the anchors, since with the sides anchored apart a width of 0 means the full width
  // of the screen. The centre at -180 and the height of 360 cover exactly the strip above the
  // window.
  top.rectTransform().SetSizeDelta({0, kWindowTop});
  top.SetRaycastTarget(true);
  Image& bottom = ui.Panel(screen, "BottomBack", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(kBackdrop));
  bottom.rectTransform().SetStretch();
  // The panel fills the screen from 1360 below the top down to the bottom edge.
  bottom.rectTransform().SetOffsetMax({0, -kWindowBottom});
  bottom.SetRaycastTarget(true);
  // Gold edges where the backdrop meets the window.
  ui.Panel(top, "Edge", 1, {2400, 10}, {0.5f, 0}, {0, 5}, UiBuilder::Hex(kGold));
  // Hung 5 inside the panel and 10 high, the strip ends flush with the window and covers none of
  // it.
  ui.Panel(bottom, "Edge", 1, {2400, 10}, {0.5f, 1}, {0, -5}, UiBuilder::Hex(kGold));
  RectTransform& window = ui.Element(screen, "GiftWindow", {0, kWindowBottom - kWindowTop}, {0.5f, 1},
                                     {0, -(kWindowTop + kWindowBottom) * 0.5f});
  window.SetAnchors({0, 1}, {1, 1});
  // The height of 1000 around the centre at -860 reaches from 360 to 1360, meeting both backdrop
  // panels without a gap.
  window.SetSizeDelta({0, kWindowBottom - kWindowTop});
  // Fully transparent, so the camera's picture shows through while the panel still receives taps.
  Image& glass = ui.Panel(window, "Catch", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x000000, 0.0f));
  glass.rectTransform().SetStretch();
  glass.SetRaycastTarget(true);  // the stage behind takes no taps
  gift.giftWindow = window;

  gift.header = ui.Label(screen, "Header", exposed ? "NEW KNIFE!" : "A GIFT FOR YOU!", 112, {1040, 150}, {0.5f, 1},
                         {0, -150}, UiBuilder::Hex(kGold), Text::Effect::Outline);
  ui.Label(screen, "Subtitle", exposed ? "Watch a video to make it yours" : "Watch a video to open it", 46,
           {1000, 80}, {0.5f, 1}, {0, -265}, UiBuilder::Hex(0xE2E8F0), Text::Effect::Shadow);

  // The treasure: its picture (when it shows no 3D copy) over light rays.
  RectTransform& treasure = ui.Element(window, "Treasure", {640, 640}, {0.5f, 0.5f}, {0, 80});
  // Holds the rays and the picture together: Reset hides both and Reveal scales and fades them as
  // one.
  gift.treasureCanvas = treasure.sceneObject().AddComponent<CanvasGroup>();
  gift.treasureCanvas->SetBlocksRaycasts(false);
  RectTransform& rays = ui.Element(treasure, "Rays", {900, 900}, {0.5f, 0.5f}, {0, 0});
  for (int i = 0; i < kRays; ++i) {
    Image& ray = ui.Panel(rays, "Ray", 30, {70, 450}, {0.5f, 0.5f}, {0, 0}, UiBuilder::Hex(kGold, 0.18f));
    // With the pivot at its foot, each ray turns about the centre of the fan and not about its own
    // middle.
    ray.rectTransform().SetPivot({0.5f, 0.0f});
    // Twelve rays stand 30 degrees apart; i = 3 gives 90.
    ray.transform().SetLocalEulerAngles({0, 0, 360.0f * i / kRays});
  }
  gift.rays = rays;
  // Built without a sprite, as the skin is known only once SetSkinSettings runs.
  gift.treasureIcon = ui.Picture(treasure, "Icon", nullptr, {460, 460}, {0.5f, 0.5f}, {0, 0});

  // The coins of a gift without a skin.
  RectTransform& coins = ui.Element(window, "Coins", {500, 140}, {0.5f, 0.5f}, {0, -180});
  gift.rubiesCountGroup = coins.sceneObject().AddComponent<CanvasGroup>();
  gift.RubiesIcon = ui.Icon(coins, UiIcon::Coin, {120, 120}, {0.5f, 0.5f}, {-110, 0});
  gift.rubiesText = ui.Label(coins, "Amount", "+0", 96, {300, 140}, {0.5f, 0.5f}, {90, 0}, UiBuilder::Hex(kGold),
                             Text::Effect::Outline);

  // The skin's name on a plate at the foot of the window.
  Image& plate = ui.Panel(window, "NamePlate", 44, {560, 110}, {0.5f, 0}, {0, 90}, UiBuilder::Hex(kInk, 0.85f));
  gift.treasureNameText = ui.Label(plate, "Name", "", 68, {560, 110}, {0.5f, 0.5f}, {0, 2}, UiBuilder::Hex(kGold),
                                   Text::Effect::None);
  // Only the plain gift gets a group here, which InitializeGift hides and Reveal fades in. On the
  // exposed gift the reference stays empty, so both skip it and the name can be read from the
  // start.
  if (!exposed) gift.treasureTextCanvas = plate.sceneObject().AddComponent<CanvasGroup>();

  // The video button and the decline link.
  RectTransform& buttons = ui.Element(screen, "GiftButtons", {1000, 460}, {0.5f, 0}, {0, 330});
  // One group for both buttons, so that OpenGift and Close can disable them in a single call.
  gift.buttonCanvas = buttons.sceneObject().AddComponent<CanvasGroup>();
  UIPerfectButton& open = ui.PulseButton(buttons, "GiftOpenButton", {720, 200}, {0, 90}, kGreen);
  Image& badge = ui.Panel(open, "VideoBadge", 26, {130, 96}, {0, 0.5f}, {110, 2}, UiBuilder::Hex(0xFFFFFF));
  ui.Icon(badge, UiIcon::Play, {64, 64}, {0.5f, 0.5f}, {4, 0}, UiBuilder::Hex(kGreen));
  ui.Label(open, "Label", exposed ? "GET IT" : "OPEN", 96, {460, 160}, {0.5f, 0.5f}, {70, 4},
           UiBuilder::Hex(0xFFFFFF), Text::Effect::Outline);
  open.button->onClick.Add(gift, [&gift] { gift.WatchAD(); });
  gift.adButton = open;
  // Starts with alpha 0, like after Reset; the delayed call in InitializeGift fades it in.
  Text& decline = ui.Label(buttons, "GiftDeclineButton", "No thanks", 56, {520, 110}, {0.5f, 0.5f}, {0, -130},
                           UiBuilder::Hex(0xFFFFFF, 0.0f), Text::Effect::None);
  decline.SetRaycastTarget(true);
  // The button must sit on the same object as the text, because DeclineButton looks for it there
  // through noThanks.
  decline.sceneObject().AddComponent<Button>().onClick.Add(gift, [&gift] { gift.Close(); });
  gift.noThanks = decline;

  screen.sceneObject().SetActive(false);
  return gift;
}
