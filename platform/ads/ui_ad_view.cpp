/*
 * Draws the advertisements as UI elements on a canvas of its own. Build creates the banner strip
 * and the full-screen overlay, both inactive, when something first needs them, and again if the
 * scene has dropped them; after that they are refilled and switched on and off. OpenFullscreen
 * puts a promo card, drawn in code and cached, into the overlay, and SetCountdown then follows the
 * time left. Presses travel the other way, from the buttons through the shared input_ to the
 * callbacks given to SetInput.
 */
#include "platform/ads/ui_ad_view.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/vector_canvas.h"

namespace platform {
namespace {

// The promo picture is drawn in a 600 x 900 design space and rasterised at
// this many texels per design unit (720 x 1080: sharp on a 1080-wide window).
constexpr float kArtScale = 1.2f;
constexpr Vec2 kArtSize{600.0f, 900.0f};
// The card on screen, in reference pixels: the design space times 1.5.
constexpr Vec2 kCardSize{900.0f, 1350.0f};
// 900 / 600 = 1.5. Taking the width alone works because both sizes are 2:3; with another ratio the
// labels placed by fromTop would drift off the picture.
constexpr float kCardPerDesign = kCardSize.x / kArtSize.x;

Color Mix(const Color& a, const Color& b, float t) { return glm::mix(a, b, t); }
Color WithAlpha(Color c, float a) { return c.a = a, c; }
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kInk{0.08f, 0.07f, 0.12f, 1.0f};

// A hill's outline: a smooth crest over [x0, x1] whose top runs between
// `base` and base + height, closed down to `bottom`.
VectorPath::Contour Hill(float x0, float x1, float bottom, float base, float height, float phase, float waves) {
  VectorPath::Contour c;
  constexpr int kSteps = 48;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    // The sine is moved from -1..1 to 0..1, so with base 520 and height 70 the crest runs between
    // 520 and 590. waves counts the periods across the width, and phase shifts them by a fraction
    // of one.
    const float crest = 0.5f + 0.5f * std::sin((t * waves + phase) * 2.0f * std::numbers::pi_v<float>);
    c.push_back({x0 + (x1 - x0) * t, base + height * crest});
  }
  // Right corner before left: the crest ended at x1, and the other order would make the outline
  // cross itself.
  c.push_back({x1, bottom});
  c.push_back({x0, bottom});
  return c;
}

// The card: a rounded gradient with a framed scene in its upper half — a
// glowing sun, clouds, two rows of hills and a round little hero with a smile.
std::shared_ptr<const Sprite> DrawPromo(const AdCreative& creative) {
  const int w = static_cast<int>(kArtSize.x * kArtScale), h = static_cast<int>(kArtSize.y * kArtScale);
  VectorCanvas canvas(w, h);
  auto path = [] {
    // The transform lets the shapes below be given in design units, with y growing upwards from
    // the card's lower edge.
    VectorPath p;
    p.SetTransform(Mat3(kArtScale, 0, 0, 0, kArtScale, 0, 0, 0, 1));
    return p;
  };
  auto fill = [&](auto&& build, const Color& c) {
    VectorPath p = path();
    build(p);
    canvas.Fill(p, c);
  };
  const Color top = creative.top, bottom = creative.bottom, accent = creative.accent;

  // Card and the scene's frame.
  {
    VectorPath card = path();
    card.AddRoundedRect({0, 0}, kArtSize, 44);
    canvas.Fill(card, bottom, top);
  }
  const Vec2 lo{36, 400}, hi{564, 864};
  {
    VectorPath sky = path();
    sky.AddRoundedRect(lo, hi, 34);
    canvas.Fill(sky, Mix(top, kWhite, 0.55f), Mix(top, kWhite, 0.15f));
  }
  // Sun with a soft halo and rays.
  const Vec2 sun{400, 720};
  fill([&](VectorPath& p) { p.AddStar(sun, 14, 150, 96, 90); }, WithAlpha(accent, 0.28f));
  fill([&](VectorPath& p) { p.AddCircle(sun, 92); }, WithAlpha(Mix(accent, kWhite, 0.4f), 0.55f));
  fill([&](VectorPath& p) { p.AddCircle(sun, 68); }, Mix(accent, kWhite, 0.15f));
  // Clouds: three overlapping ellipses each.
  for (const Vec2 at : {Vec2(150, 780), Vec2(470, 610)}) {
    fill([&](VectorPath& p) {
      p.AddEllipse(at, {54, 26}, 0);
      p.AddEllipse(at + Vec2(-34, -8), {34, 20}, 0);
      p.AddEllipse(at + Vec2(36, -6), {38, 22}, 0);
    }, WithAlpha(kWhite, 0.92f));
  }
  // Hills, back to front; the ground band keeps the frame's rounded corners.
  fill([&](VectorPath& p) { p.AddContour(Hill(lo.x, hi.x, 440, 520, 70, 0.1f, 1.3f)); },
       Mix(bottom, top, 0.45f));
  fill([&](VectorPath& p) { p.AddContour(Hill(lo.x, hi.x, 440, 470, 50, 0.6f, 1.1f)); },
       Mix(bottom, kInk, 0.15f));
  // The frame's lower corners are round up to y = 400 + 34 = 434 and the hills stop at 440, so
  // their square ends stay off the curve. This band fills the strip beneath them in the front
  // hill's colour.
  fill([&](VectorPath& p) { p.AddRoundedRect(lo, {hi.x, 480}, 34); }, Mix(bottom, kInk, 0.15f));
  // The hero: a round body, cheeks, eyes and a smile, sitting on the front hill.
  const Vec2 hero{230, 560};
  fill([&](VectorPath& p) { p.AddEllipse(hero + Vec2(0, -66), {70, 12}, 0); }, WithAlpha(kInk, 0.25f));
  fill([&](VectorPath& p) { p.AddCircle(hero, 72); }, Mix(accent, kWhite, 0.1f));
  fill([&](VectorPath& p) { p.AddEllipse(hero + Vec2(-18, 30), {26, 16}, -20); }, WithAlpha(kWhite, 0.55f));
  fill([&](VectorPath& p) {
    p.AddCircle(hero + Vec2(-44, -14), 12);
    p.AddCircle(hero + Vec2(44, -14), 12);
  }, WithAlpha(Mix(bottom, kWhite, 0.3f), 0.8f));
  fill([&](VectorPath& p) {
    p.AddEllipse(hero + Vec2(-22, 12), {11, 15}, 0);
    p.AddEllipse(hero + Vec2(22, 12), {11, 15}, 0);
  }, kInk);
  fill([&](VectorPath& p) {
    p.AddCircle(hero + Vec2(-18, 18), 4);
    p.AddCircle(hero + Vec2(26, 18), 4);
  }, kWhite);
  fill([&](VectorPath& p) {
    std::vector<Vec2> smile;
    for (int i = 0; i <= 12; ++i) {
      // Angles from 1.15 pi to 1.85 pi, 207 to 333 degrees, trace the lower arc of a circle of
      // radius 22. The middle point lies straight below the centre, so the mouth turns up at its
      // ends.
      const float a = std::numbers::pi_v<float> * (1.15f + 0.7f * i / 12.0f);
      smile.push_back(hero + Vec2(0, -4) + Vec2(std::cos(a), std::sin(a)) * 22.0f);
    }
    p.AddStroke(smile, 6);
  }, kInk);
  // Sparkles round the hero.
  for (const Vec3 s : {Vec3(340, 540, 18), Vec3(110, 640, 14), Vec3(320, 660, 10), Vec3(520, 470, 12)})
    fill([&](VectorPath& p) { p.AddStar({s.x, s.y}, 4, s.z, s.z * 0.32f, 90); }, kWhite);
  // A gloss along the card's top edge.
  fill([&](VectorPath& p) { p.AddRoundedRect({18, 880}, {582, 890}, 5); }, WithAlpha(kWhite, 0.35f));

  // 1.2 / 1.5 = 0.8 texels per reference pixel, so the 720 texels across come out 900 wide, the
  // width of the card.
  return Sprite::Whole(canvas.ToTexture(), kArtScale / kCardPerDesign);
}

RectTransform& Element(SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
  SceneObject& o = SceneObject::Create(name, &parent.transform());
  RectTransform& rt = EnsureRectTransform(o);
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  return rt;
}

Image& ImageOf(RectTransform& rt, std::shared_ptr<const Sprite> sprite, const Color& color, bool sliced = false) {
  Image& img = rt.sceneObject().AddComponent<Image>();
  img.SetSprite(std::move(sprite));
  img.SetColor(color);
  if (sliced) img.SetType(Image::Type::Sliced);
  img.SetRaycastTarget(false);
  return img;
}

Text& Label(RectTransform& rt, float size, const Color& color) {
  Text& t = rt.sceneObject().AddComponent<Text>();
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetRaycastTarget(false);
  return t;
}

// Dark ink on light backgrounds, white on dark ones.
Color InkOn(const Color& background) {
  // A weighted brightness in which green counts most; alpha is ignored. The accent (1, 0.4, 0.8)
  // gives 0.299 + 0.235 + 0.091 = 0.625, just above 0.6, so its label is dark.
  const float luma = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
  return luma > 0.6f ? kInk : kWhite;
}

}  // namespace

// The elements all sit under root, so Built tests root alone and takes the others as living and
// dying with it.
struct UiAdView::Elements {
  Ref<SceneObject> root, overlay, banner, closeIcon, rewardNote;
  Ref<Image> picture, cta, ring;
  Ref<Text> title, tagline, ctaLabel, seconds, reward, bannerLabel;
};

UiAdView::UiAdView() : input_(std::make_shared<AdViewInput>()), ui_(std::make_unique<Elements>()) {}
// The elements belong to the scene; a reset or a scene teardown removes them.
UiAdView::~UiAdView() = default;

// Fills the existing object instead of replacing the pointer: the buttons hold weak pointers to
// it, and a new object would leave those already built without callbacks.
void UiAdView::SetInput(AdViewInput input) { *input_ = std::move(input); }

bool UiAdView::Built() const { return static_cast<bool>(ui_->root); }

Canvas& UiAdView::canvas() {
  if (!Built()) Build();
  return *ui_->root->GetComponent<Canvas>();
}

void UiAdView::Build() {
  Elements& e = *ui_;
  SceneObject& root = SceneObject::Create("AdCanvas");
  // Without this a scene load would take a banner or an open ad off the screen while the service
  // still counts it as shown.
  SceneManager::KeepAcrossLoads(root);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  canvas.SetMatchWidthOrHeight(0.5f);
  e.root = &root;
  const std::weak_ptr<AdViewInput> input = input_;
  // press names the callback, which is looked up at the moment of the press. Once the view is gone
  // lock returns null, and an unset callback is skipped because calling an empty std::function
  // throws.
  auto clickable = [&](Image& img, std::function<void()> AdViewInput::*press) {
    img.SetRaycastTarget(true);
    Button& b = img.sceneObject().AddComponent<Button>();
    b.onClick.Add(b, [input, press] {
      if (auto in = input.lock(); in && (*in).*press) ((*in).*press)();
    });
  };

  // The banner comes first so the full-screen card covers it.
  RectTransform& banner = Element(root, kAdBannerName, {0.5f, 0}, {0, 0}, {0, 170});
  // Anchors at the left and right edge with a width delta of 0 make the strip span the full width.
  // ShowBanner moves it to the edge asked for.
  banner.SetAnchors({0, 0}, {1, 0});
  banner.SetPivot({0.5f, 0});
  clickable(ImageOf(banner, nullptr, kInk), &AdViewInput::pressBanner);
  RectTransform& tag = Element(banner.sceneObject(), "AdBannerTag", {0, 0.5f}, {80, 0}, {96, 56});
  ImageOf(tag, UiSprites::RoundedRect(14), WithAlpha(kInk, 0.4f), true);
  Label(Element(tag.sceneObject(), "Label", {0.5f, 0.5f}, {0, 0}, {96, 56}), 32, kWhite).SetText("AD");
  RectTransform& bannerText = Element(banner.sceneObject(), "AdBannerText", {0.5f, 0.5f}, {50, 0}, {860, 150});
  e.bannerLabel = &Label(bannerText, 46, kWhite);
  e.bannerLabel->SetWrap(false);
  e.bannerLabel->SetBestFit(true, 28, 46);
  e.bannerLabel->SetText("Bubble Foundry  \xC2\xB7  Pop 1000 levels of fizz!");
  e.banner = &banner.sceneObject();
  banner.sceneObject().SetActive(false);

  RectTransform& overlay = Element(root, kAdOverlayName, {0.5f, 0.5f}, {0, 0}, {0, 0});
  overlay.SetStretch();
  Image& dim = ImageOf(overlay, nullptr, {0.02f, 0.03f, 0.08f, 0.9f});
  dim.SetRaycastTarget(true);  // the game below gets no presses while it is up
  e.overlay = &overlay.sceneObject();

  RectTransform& card = Element(overlay.sceneObject(), kAdPictureName, {0.5f, 0.5f}, {0, -30}, kCardSize);
  e.picture = &ImageOf(card, nullptr, kWhite);
  // ImageOf and Label switch raycasts off, so a press on the tag, the texts or the call to action
  // reaches the picture behind them.
  clickable(*e.picture, &AdViewInput::pressPicture);
  SceneObject& c = card.sceneObject();
  // Turns a distance from the card's top in design units into an offset for a top anchor. The
  // scene ends 500 units down, at 750 pixels; the title at 560 is centred at -840 and, being 170
  // high, begins at 755, just below the frame.
  const auto fromTop = [](float design) { return -design * kCardPerDesign; };
  RectTransform& badge = Element(c, "AdTag", {0, 1}, {110, fromTop(70)}, {110, 60});
  ImageOf(badge, UiSprites::RoundedRect(16), WithAlpha(kInk, 0.45f), true);
  Label(Element(badge.sceneObject(), "Label", {0.5f, 0.5f}, {0, 0}, {110, 60}), 34, kWhite).SetText("AD");
  e.title = &Label(Element(c, "AdTitle", {0.5f, 1}, {0, fromTop(560)}, {860, 170}), 104, kWhite);
  e.title->SetEffect(Text::Effect::Outline);
  e.title->SetEffectDistance({5, 5});
  e.tagline = &Label(Element(c, "AdTagline", {0.5f, 1}, {0, fromTop(650)}, {820, 100}), 50, kWhite);
  e.tagline->SetEffect(Text::Effect::Shadow);
  e.tagline->SetEffectDistance({0, -4});
  RectTransform& cta = Element(c, "AdCallToAction", {0.5f, 1}, {0, fromTop(770)}, {600, 150});
  e.cta = &ImageOf(cta, UiSprites::RoundedRect(75), kWhite, true);
  e.ctaLabel = &Label(Element(cta.sceneObject(), "Label", {0.5f, 0.5f}, {0, 4}, {560, 130}), 68, kInk);

  // Close button: seconds in a draining ring, then the cross.
  RectTransform& close = Element(overlay.sceneObject(), kAdCloseButtonName, {1, 1}, {-100, -110}, {124, 124});
  clickable(ImageOf(close, UiSprites::Circle(), WithAlpha(kInk, 0.7f)), &AdViewInput::pressClose);
  RectTransform& ring = Element(close.sceneObject(), "AdCountdownRing", {0.5f, 0.5f}, {0, 0}, {124, 124});
  e.ring = &ImageOf(ring, UiSprites::RoundedFrame(62, 9), kWhite);
  e.ring->SetType(Image::Type::Filled);
  e.ring->SetFillMethod(Image::FillMethod::Radial360);
  e.ring->SetFillOrigin(2);
  e.seconds = &Label(Element(close.sceneObject(), "AdCountdown", {0.5f, 0.5f}, {0, 2}, {124, 124}), 56, kWhite);
  RectTransform& cross = Element(close.sceneObject(), "AdCloseIcon", {0.5f, 0.5f}, {0, 0}, {64, 64});
  ImageOf(cross, UiSprites::Icon(UiIcon::Close), kWhite).SetPreserveAspect(true);
  e.closeIcon = &cross.sceneObject();

  RectTransform& note = Element(overlay.sceneObject(), "AdRewardNote", {0.5f, 1}, {-40, -110}, {760, 90});
  ImageOf(note, UiSprites::RoundedRect(45), WithAlpha(kInk, 0.7f), true);
  e.reward = &Label(Element(note.sceneObject(), "Label", {0.5f, 0.5f}, {0, 2}, {720, 90}), 42, kWhite);
  e.rewardNote = &note.sceneObject();
  // Inactive until OpenFullscreen, so building for a banner alone does not cover the game.
  overlay.sceneObject().SetActive(false);
}

const std::shared_ptr<const Sprite>& UiAdView::PromoPicture(const AdCreative& creative) {
  // operator[] adds an empty entry for a new title and the drawing fills it, so later shows reuse
  // the picture. The title is the key: two creatives sharing one would share the picture.
  auto& sprite = pictures_[creative.title];
  if (!sprite) sprite = DrawPromo(creative);
  return sprite;
}

void UiAdView::ShowCreative(const AdCreative& creative) {
  Elements& e = *ui_;
  e.picture->SetSprite(PromoPicture(creative));
  e.title->SetText(creative.title);
  e.title->SetEffectColor(Mix(creative.bottom, kInk, 0.45f));
  e.tagline->SetText(creative.tagline);
  e.tagline->SetEffectColor(WithAlpha(kInk, 0.45f));
  e.cta->SetColor(creative.accent);
  e.ctaLabel->SetText(creative.callToAction);
  e.ctaLabel->SetColor(InkOn(creative.accent));
}

void UiAdView::OpenFullscreen(AdFormat format, const AdCreative& creative, float countdownSeconds) {
  if (!Built()) Build();
  format_ = format;
  ShowCreative(creative);
  ui_->rewardNote->SetActive(format == AdFormat::Rewarded);
  ui_->overlay->SetActive(true);
  // A value the clamped countdown does not take, so the call below refreshes the texts. Otherwise
  // an ad closed at 5 and followed by a 5-second one would keep the old reward note. The overlay
  // must be active by then, or SetCountdown returns early.
  shownSeconds_ = -1;
  countdownLength_ = countdownSeconds;
  SetCountdown(countdownSeconds);
}

void UiAdView::SetCountdown(float remainingSeconds) {
  Elements& e = *ui_;
  if (!Built() || !e.overlay->activeSelf()) return;
  // 3 s left of 10 give 0.3. A length of 0 leaves the ring alone instead of dividing by zero.
  if (countdownLength_ > 0.0f) e.ring->SetFillAmount(remainingSeconds / countdownLength_);
  // Rounded up: 4.2 shows 5 and 0.1 still shows 1, so the cross appears when nothing is left,
  // which is when LocalAdService marks the ad finished.
  const int seconds = static_cast<int>(std::ceil(remainingSeconds));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  const bool over = seconds <= 0;
  e.seconds->sceneObject().SetActive(!over);
  e.ring->sceneObject().SetActive(!over);
  e.closeIcon->SetActive(over);
  e.seconds->SetText(std::to_string(seconds));
  if (format_ == AdFormat::Rewarded)
    e.reward->SetText(over ? "Reward granted!" : fmt::format("Reward in {} s", seconds));
}

void UiAdView::CloseFullscreen() {
  // Hidden and not destroyed, so the next ad reuses the elements.
  if (Built()) ui_->overlay->SetActive(false);
}

void UiAdView::ShowBanner(BannerPosition position, const Color& background) {
  if (!Built()) Build();
  auto* rt = ui_->banner->GetComponent<RectTransform>();
  // TopCenter gives 1, any other position 0. Anchor and pivot share the value, so the strip
  // touches its edge from inside; a bottom pivot at the top edge would push all 170 pixels off the
  // screen.
  const float y = position == BannerPosition::TopCenter ? 1.0f : 0.0f;
  rt->SetAnchors({0, y}, {1, y});
  rt->SetPivot({0.5f, y});
  rt->SetAnchoredPosition({0, 0});
  ui_->banner->GetComponent<Image>()->SetColor(background);
  ui_->bannerLabel->SetColor(InkOn(background));
  ui_->banner->SetActive(true);
}

void UiAdView::HideBanner() {
  // RefreshBanner calls this also when no banner was ever shown; the test keeps that from
  // following an empty reference.
  if (Built()) ui_->banner->SetActive(false);
}

}  // namespace platform
