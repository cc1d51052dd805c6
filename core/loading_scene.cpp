/*
 * Builds the first screen in code: one root canvas that carries the Loading component, with the
 * splash and the consent panel as its children. Loading has to exist before the two build
 * functions run, since they store the slider and the panel's group in it and bind the buttons to
 * its methods. The panel is built after the splash so that it is drawn over it, and the service
 * objects come last.
 */
#include "core/loading_scene.h"

#include "core/loading.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "services/ad_manager.h"
#include "services/social_sdk_init.h"
#include "ui/ui_builder.h"

using namespace platform;

namespace {

// Opacity is not part of these values; it is the second argument of UiBuilder::Hex, as with kInk
// at 0.7 for the bar's track.
constexpr std::uint32_t kInk = 0x0F172A;
constexpr std::uint32_t kNight = 0x1E1B4B;
constexpr std::uint32_t kGold = 0xFFC93C;
constexpr std::uint32_t kGreen = 0x22C55E;
constexpr std::uint32_t kLink = 0x2563EB;

RectTransform& Root(Scene& scene, const char* name, int order) {
  SceneObject& object = scene.CreateObject(name);
  auto& rect = object.AddComponent<RectTransform>();  // before the canvas: a held scene adds none by itself
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.SetSortingOrder(order);
  canvas.SetMatchWidthOrHeight(0.5f);
  return rect;
}

void BuildSplash(UiBuilder& ui, RectTransform& root, Loading& loading) {
  Image& back = ui.Panel(root, "Background", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(kNight));
  // The panel is made with zero size; stretching it is what makes it cover the screen.
  back.rectTransform().SetStretch();
  // Soft glows behind the title and the bar.
  ui.Picture(root, "Glow", UiSprites::Circle(), {1500, 1500}, {0.5f, 0.5f}, {0, 380}, UiBuilder::Hex(0x4338CA, 0.3f));
  ui.Picture(root, "GlowLow", UiSprites::Circle(), {1100, 1100}, {0.5f, 0}, {0, 120}, UiBuilder::Hex(0x7C3AED, 0.18f));

  ui.Label(root, "Title", "KNIFELINE", 160, {1040, 220}, {0.5f, 0.5f}, {0, 360}, UiBuilder::Hex(0xFFFFFF),
           Text::Effect::Outline);
  ui.Label(root, "Tagline", "THROW. HIT. RESCUE.", 54, {1000, 90}, {0.5f, 0.5f}, {0, 210}, UiBuilder::Hex(kGold),
           Text::Effect::Shadow);

  ui.Label(root, "LoadingCaption", "LOADING", 44, {760, 70}, {0.5f, 0}, {0, 520}, UiBuilder::Hex(0xE2E8F0),
           Text::Effect::Shadow);
  Image& track = ui.Panel(root, "LoadingBar", 30, {760, 60}, {0.5f, 0}, {0, 440}, UiBuilder::Hex(kInk, 0.7f));
  auto& slider = track.sceneObject().AddComponent<Slider>();
  Image& fill = ui.Panel(track, "Fill", 30, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(kGold));
  // Anchored to the full track with no extra size, the fill follows the track's rectangle; the
  // slider then drives this rectangle to show its value.
  fill.rectTransform().SetAnchors({0, 0}, {1, 1});
  fill.rectTransform().SetSizeDelta({0, 0});
  slider.SetFillRect(&fill.rectTransform());
  // The slider is a display: the player must not drag it, and Loading moves it through SetValue.
  slider.SetInteractable(false);
  slider.SetValue(0.0f);
  loading.loadingSlider = slider;
}

void BuildConsentPanel(UiBuilder& ui, RectTransform& root, Loading& loading) {
  RectTransform& panel = ui.Stretch(root, "Consent");
  auto& group = panel.sceneObject().AddComponent<CanvasGroup>();
  Image& dim = ui.Panel(panel, "Dim", 1, {0, 0}, {0, 0}, {0, 0}, UiBuilder::Hex(0x000000, 0.6f));
  dim.rectTransform().SetStretch();
  dim.SetRaycastTarget(true);  // nothing behind the panel takes a press

  Image& card = ui.Panel(panel, "Card", 60, {920, 1080}, {0.5f, 0.5f}, {0, 140}, UiBuilder::Hex(0xFFFFFF));
  ui.Icon(card, UiIcon::Check, {150, 150}, {0.5f, 1}, {0, -140}, UiBuilder::Hex(kGreen));
  ui.Label(card, "Heading", "Your privacy", 80, {820, 110}, {0.5f, 1}, {0, -290}, UiBuilder::Hex(kInk),
           Text::Effect::None);
  Text& body = ui.Label(card, "Body",
                        "We and our ad partners use data from this device to show ads and to see how the game is "
                        "played. Tap AGREE to allow this and start playing.",
                        44, {780, 330}, {0.5f, 1}, {0, -540}, UiBuilder::Hex(0x334155), Text::Effect::None);
  body.SetLineSpacing(1.15f);

  Button& agree = ui.TextButton(card, "AgreeButton", "AGREE", {620, 170}, {0.5f, 0}, {0, 260},
                                UiBuilder::Hex(kGreen), 84);
  agree.SetTransition(Selectable::Transition::Scale);
  // The lambda keeps a plain reference, so it must not be called after Loading is gone; the button
  // sits in the tree under Loading's own object.
  agree.onClick.Add(loading, [&loading] { loading.AgreeGDPR(); });

  Text& link = ui.Label(card, "PrivacyPolicy", "Read the privacy policy", 44, {620, 90}, {0.5f, 0}, {0, 100},
                        UiBuilder::Hex(kLink), Text::Effect::None);
  // A press has to land on the text for its button to get it, so the label is made a raycast
  // target.
  link.SetRaycastTarget(true);
  auto& linkButton = link.sceneObject().AddComponent<Button>();
  linkButton.onClick.Add(loading, [&loading] { loading.GDPRLinks(); });

  // Hidden twice over, transparent and inactive; Loading::ShowGDPR undoes both, switching the
  // object on before it fades the group in.
  group.SetAlpha(0.0f);
  panel.sceneObject().SetActive(false);
  loading.gdpr = group;
}

}  // namespace

void BuildLoadingScene(Scene& scene) {
  UiBuilder ui(scene);
  RectTransform& root = Root(scene, "LoadingScreen", 0);
  auto& loading = root.sceneObject().AddComponent<Loading>();
  BuildSplash(ui, root, loading);
  BuildConsentPanel(ui, root, loading);

  // Created after the loading screen, so the ad manager finds it.
  scene.CreateObject("ADManager").AddComponent<ADManager>();
  scene.CreateObject("SocialSdkInit").AddComponent<SocialSdkInit>();
}
