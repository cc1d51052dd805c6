// A sample screen in the game's style, built in code: a top bar, a title, a
// panel with a radial timer and a progress slider, a play button, a row of
// toggles and a strip of reward icons. Captures paint it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {

// Splits 0xRRGGBB into channels of 0 to 1 by shifting and masking: 0xFFE27A gives red 255/255 = 1,
// green 226/255 = 0.886 and blue 122/255 = 0.478. Bits above the lowest 24 are dropped, so alpha
// comes only from `a`.
inline Color Hex(std::uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// The constructor builds the whole screen through the helpers below, each of which creates a scene
// object and returns a reference to its component. The scene owns what is built; this struct only
// borrows it and must not be used after the UiWorld is gone.
struct SampleScreen {
  explicit SampleScreen(UiWorld& ui) : ui(ui) {
    Canvas& canvas = ui.MakeCanvas("Menu");
    canvas.SetMatchWidthOrHeight(0.5f);
    // Set before the first helper call, because Pill and the calls below dereference it.
    root = canvas.GetComponent<RectTransform>();

    // Top bar: coins and rubies.
    Pill({-250, -90}, UiIcon::Coin, "1 250");
    Pill({60, -90}, UiIcon::Ruby, "35");
    Image& settings = Icon(*root, UiIcon::Gear, {110, 110}, {1, 1}, {-90, -90}, Hex(0xFFFFFF));
    settings.sceneObject().AddComponent<Button>();

    Label(*root, "KNIFELINE", 132, {0.5f, 1}, {0, -330}, {1000, 180}, Hex(0xFFFFFF), Text::Effect::Outline);
    Label(*root, "LEVEL 12", 64, {0.5f, 1}, {0, -470}, {800, 90}, Hex(0xFFE27A), Text::Effect::Shadow);

    // Panel with a radial timer and a progress slider.
    Image& panel = Sliced(*root, "Panel", 48, {900, 560}, {0.5f, 0.5f}, {0, 60}, Hex(0x1E2A4A, 0.92f));
    Image& ringBack = Sprite(panel, UiSprites::Circle(), {220, 220}, {0.5f, 1}, {-250, -170}, Hex(0xFFFFFF, 0.15f));
    (void)ringBack;
    // Same size and place as the faint circle before it, so that circle shows wherever the fill
    // has not reached.
    radial = &Sprite(panel, UiSprites::Circle(), {220, 220}, {0.5f, 1}, {-250, -170}, Hex(0x4ADE80));
    radial->SetType(Image::Type::Filled);
    radial->SetFillMethod(Image::FillMethod::Radial360);
    // Origin 2 starts the sweep at the middle of the top edge.
    radial->SetFillOrigin(2);
    // 0.68 of a turn is 244.8 degrees. The "68%" label below is fixed text, so the two have to be
    // changed together.
    radial->SetFillAmount(0.68f);
    // An opaque disc in the panel's colour covers the middle of the pie and leaves a ring (220 -
    // 170) / 2 = 25 wide.
    Sprite(panel, UiSprites::Circle(), {170, 170}, {0.5f, 1}, {-250, -170}, Hex(0x1E2A4A));
    Label(panel, "68%", 54, {0.5f, 1}, {-250, -170}, {200, 100}, Hex(0xFFFFFF), Text::Effect::None);
    Label(panel, "Daily gift in 02:41\nKeep playing to open it!", 44, {0.5f, 1}, {120, -170},
          {460, 200}, Hex(0xDDE6FF), Text::Effect::None)
        .SetAlignment(TextAnchor::MiddleLeft);

    Image& track = Sliced(panel, "Slider", 24, {760, 48}, {0.5f, 0}, {0, 110}, Hex(0x0E1630));
    slider = &track.sceneObject().AddComponent<Slider>();
    Image& fill = Sliced(track, "Fill", 24, {0, 0}, {0, 0}, {0, 0}, Hex(0xFFB81C));
    // With a size of zero the fill is exactly as large as the area between its anchors, so the
    // slider can set its length: at 0.62 it is 0.62 * 760 = 471.2 wide.
    fill.rectTransform().SetAnchors({0, 0}, {1, 1});
    // The handle spans the track's height; its size adds 28 to that.
    Image& handle = Sprite(track, UiSprites::Circle(), {76, 28}, {0, 0.5f}, {0, 0}, Hex(0xFFFFFF));
    // Both rects are handed over before SetValue, so the value is applied with the fill and the
    // handle in place.
    slider->SetFillRect(&fill.rectTransform());
    slider->SetHandleRect(&handle.rectTransform());
    slider->SetValue(0.62f);
    Label(panel, "STAGE PROGRESS", 36, {0.5f, 0}, {0, 190}, {760, 60}, Hex(0x9FB0D9), Text::Effect::None);

    // Buttons: play, and a row of shop / settings toggles.
    play = &Sliced(*root, "PlayButton", 60, {640, 170}, {0.5f, 0}, {0, 560}, Hex(0x22C55E));
    play->sceneObject().AddComponent<Button>();
    Icon(*play, UiIcon::Play, {90, 90}, {0, 0.5f}, {110, 0}, Hex(0xFFFFFF));
    Label(*play, "PLAY", 84, {0.5f, 0.5f}, {50, 0}, {400, 140}, Hex(0xFFFFFF), Text::Effect::Shadow)
        .SetEffectColor(Hex(0x0F5132, 0.6f));

    RectTransform& row = ui.Element(*root, "Row", {900, 160});
    row.SetAnchors({0.5f, 0}, {0.5f, 0});
    row.SetAnchoredPosition({0, 300});
    auto& layout = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
    // Four tiles of 160 and three gaps of 28 take 724 of the row's 900, which leaves 88 on each
    // side when centred.
    layout.spacing = 28;
    layout.childAlignment = TextAnchor::MiddleCenter;
    // `icons` and `colours` are read with the same index, so they must keep the same length and
    // order, and the loop's bound must match.
    const UiIcon icons[] = {UiIcon::ShopBag, UiIcon::Sound, UiIcon::Music, UiIcon::Vibration};
    const std::uint32_t colours[] = {0xF59E0B, 0x3B82F6, 0x8B5CF6, 0xEC4899};
    for (int i = 0; i < 4; ++i) {
      Image& b = Sliced(row, "Toggle", 40, {160, 160}, {0.5f, 0.5f}, {0, 0}, Hex(colours[i]));
      b.sceneObject().AddComponent<Button>();
      Icon(b, icons[i], {96, 96}, {0.5f, 0.5f}, {0, 0}, Hex(0xFFFFFF));
    }
    // Rewards strip at the bottom.
    const UiIcon rewards[] = {UiIcon::Key, UiIcon::Lock, UiIcon::Star, UiIcon::Trophy, UiIcon::Gift};
    // The centres run from -320 to 320 in steps of 160, symmetric about the middle for five icons;
    // another count needs another start.
    for (int i = 0; i < 5; ++i)
      Icon(*root, rewards[i], {110, 110}, {0.5f, 0}, {-320.0f + 160.0f * i, 130}, Hex(0xFFFFFF));
  }

  // The icon is centred 20 inside the left edge and is 96 high on an 80 high pill, so it sticks
  // out by 8 above and below.
  void Pill(Vec2 at, UiIcon icon, const char* amount) {
    Image& pill = Sliced(*root, "Pill", 40, {250, 80}, {0.5f, 1}, at, Hex(0x000000, 0.35f));
    Icon(pill, icon, {96, 96}, {0, 0.5f}, {20, 0}, Hex(0xFFFFFF));
    Label(pill, amount, 48, {0, 0.5f}, {150, 0}, {180, 80}, Hex(0xFFFFFF), Text::Effect::None);
  }
  // Both anchors go to one point, so `size` is the full size and `at` is the offset from that
  // point. Inside this struct the method's name hides the sprite type, hence the qualified
  // platform::Sprite.
  Image& Sprite(Component& parent, std::shared_ptr<const platform::Sprite> sprite, Vec2 size,
                Vec2 anchor, Vec2 at, Color c) {
    Image& img = ui.ImageElement(parent, "Image", size, at);
    img.rectTransform().SetAnchors(anchor, anchor);
    img.SetSprite(std::move(sprite));
    img.SetColor(c);
    return img;
  }
  Image& Icon(Component& parent, UiIcon icon, Vec2 size, Vec2 anchor, Vec2 at, Color c) {
    Image& img = Sprite(parent, UiSprites::Icon(icon), size, anchor, at, c);
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
    return img;
  }
  Image& Sliced(Component& parent, const char* name, float radius, Vec2 size, Vec2 anchor, Vec2 at, Color c) {
    Image& img = Sprite(parent, UiSprites::RoundedRect(radius), size, anchor, at, c);
    // Sprite names every object "Image"; the name given here replaces that.
    img.sceneObject().SetName(name);
    img.SetType(Image::Type::Sliced);
    return img;
  }
  Text& Label(Component& parent, const char* text, float size, Vec2 anchor, Vec2 at, Vec2 box,
              Color c, Text::Effect effect) {
    Text& t = ui.Element(parent, "Label", box, at).sceneObject().AddComponent<Text>();
    t.rectTransform().SetAnchors(anchor, anchor);
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(c);
    t.SetEffect(effect);
    t.SetEffectColor(Hex(0x0B1020, 0.85f));
    // An outline spreads by 5 both ways, while a shadow falls 5 straight down. The value is also
    // set for Effect::None.
    t.SetEffectDistance(effect == Text::Effect::Outline ? Vec2(5, 5) : Vec2(0, -5));
    // Captions lie over buttons, so they must not take the press themselves.
    t.SetRaycastTarget(false);
    return t;
  }

  UiWorld& ui;
  RectTransform* root = nullptr;
  Image* radial = nullptr;
  Image* play = nullptr;
  Slider* slider = nullptr;
};

}  // namespace platform::testing
