/*
 * Builds interface elements as scene objects under a given parent and returns a reference to the
 * main component, so that the caller can go on adjusting it. Element places the rect; Picture,
 * Panel and Label add one graphic to it, and the buttons, tiles and bars are put together from
 * those. Siblings made later lie over earlier ones, which is why a lip is created before its face.
 * Graphics start out ignoring taps, and each pressable widget turns them on again for its face
 * alone.
 */
#include "ui/ui_builder.h"

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/rect_mask.h"
#include "ui/ui_perfect_button.h"

using namespace platform;

Color UiBuilder::Hex(std::uint32_t rgb, float alpha) {
  // For 0xFFC93C this gives 255/255 = 1, 201/255 = 0.79 and 60/255 = 0.24. Bits above the lower 24
  // are masked away, so opacity comes from `alpha` and cannot be packed into `rgb`.
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

RectTransform& UiBuilder::Element(Component& parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 offset) {
  SceneObject& o = scene_.CreateObject(name, &parent.transform());
  auto& rect = o.AddComponent<RectTransform>();
  // With both anchors on the same point the size delta is the element's full size. If they were
  // apart, it would be added to the distance between them.
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
  return rect;
}

RectTransform& UiBuilder::Stretch(Component& parent, const std::string& name) {
  SceneObject& o = scene_.CreateObject(name, &parent.transform());
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetStretch();
  return rect;
}

Image& UiBuilder::Picture(Component& parent, const std::string& name, std::shared_ptr<const Sprite> sprite, Vec2 size,
                          Vec2 anchor, Vec2 offset, Color color) {
  Image& image = Element(parent, name, size, anchor, offset).sceneObject().AddComponent<Image>();
  image.SetSprite(std::move(sprite));
  image.SetColor(color);
  // The sprite is fitted inside `size` without distortion, so a picture of other proportions fills
  // just part of its box.
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

Image& UiBuilder::Panel(Component& parent, const std::string& name, float radius, Vec2 size, Vec2 anchor,
                        Vec2 offset, Color color) {
  Image& image = Element(parent, name, size, anchor, offset).sceneObject().AddComponent<Image>();
  image.SetSprite(UiSprites::RoundedRect(radius));
  // Slicing keeps the corners at their radius while the middle stretches, so one rounded sprite
  // serves panels of different sizes.
  image.SetType(Image::Type::Sliced);
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

Image& UiBuilder::Icon(Component& parent, UiIcon icon, Vec2 size, Vec2 anchor, Vec2 offset, Color color) {
  return Picture(parent, std::string("Icon_") + std::string(UiSprites::IconName(icon)), UiSprites::Icon(icon), size,
                 anchor, offset, color);
}

Text& UiBuilder::Label(Component& parent, const std::string& name, const std::string& text, float size, Vec2 box,
                       Vec2 anchor, Vec2 offset, Color color, Text::Effect effect) {
  Text& label = Element(parent, name, box, anchor, offset).sceneObject().AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetEffect(effect);
  label.SetEffectColor(Hex(0x0B1020, 0.75f));
  // An outline spreads 4 pixels both ways, while the default shadow falls 5 pixels straight down.
  label.SetEffectDistance(effect == Text::Effect::Outline ? Vec2(4, 4) : Vec2(0, -5));
  label.SetRaycastTarget(false);
  return label;
}

Button& UiBuilder::TextButton(Component& parent, const std::string& name, const std::string& text, Vec2 size,
                              Vec2 anchor, Vec2 offset, Color color, float fontSize) {
  // A darker lip drawn under the face gives the button depth.
  Panel(parent, name + "Lip", size.y * 0.36f, size, anchor, offset + Vec2(0, -12), color * Color(0.68f, 0.68f, 0.68f, 1));
  // The lip is a sibling of this face and not its child. Moving or hiding the returned button's
  // object therefore leaves the lip where it is.
  Image& face = Panel(parent, name, size.y * 0.36f, size, anchor, offset, color);
  face.SetRaycastTarget(true);
  Label(face, "Label", text, fontSize, size, {0.5f, 0.5f}, {0, 4}, Hex(0xFFFFFF));
  auto& button = face.sceneObject().AddComponent<Button>();
  return button;
}

UIPerfectButton& UiBuilder::PulseButton(Component& parent, const std::string& name, Vec2 size, Vec2 offset,
                                        std::uint32_t colour) {
  RectTransform& holder = Element(parent, name, size, {0.5f, 0.5f}, offset);
  Panel(holder, "Lip", size.y * 0.36f, size, {0.5f, 0.5f}, {0, -12}, Hex(colour) * Color(0.66f, 0.66f, 0.66f, 1.0f));
  Image& face = Panel(holder, "Face", size.y * 0.36f, size, {0.5f, 0.5f}, {0, 0}, Hex(colour));
  face.SetRaycastTarget(true);
  // Gloss, flash and flare are children of the face so that this mask clips them. The lip hangs
  // from the holder and stays outside it.
  face.sceneObject().AddComponent<RectMask>();
  // At a height of 100 the gloss is 40 tall with its centre 24 below the top edge, so it covers
  // the band from 4 to 44 and leaves 12 free at each side.
  Panel(face, "Gloss", size.y * 0.3f, {size.x - 24, size.y * 0.4f}, {0.5f, 1}, {0, -size.y * 0.24f},
        Hex(0xFFFFFF, 0.16f));
  Image& flash = Panel(face, "Flash", size.y * 0.36f, size, {0.5f, 0.5f}, {0, 0}, Hex(0xFFFFFF, 0.0f));
  // The flare waits beyond the left edge, where the mask hides it. At a height of 100 the tilt
  // makes it reach about 40 to each side of its centre, so at -50 it still lies wholly outside.
  Image& flare = Panel(face, "Flare", 10, {40, size.y * 1.15f}, {0, 0.5f}, {-50, 0}, Hex(0xFFFFFF, 0.4f));
  flare.transform().SetLocalEulerAngles({0, 0, -22});
  // The button sits on the holder while the face below it catches the taps, so the face must
  // remain a descendant of the holder for presses to arrive.
  auto& button = holder.sceneObject().AddComponent<Button>();
  button.SetTransition(Selectable::Transition::None);
  auto& pulse = holder.sceneObject().AddComponent<UIPerfectButton>();
  pulse.button = button;
  pulse.flash = flash;
  pulse.flare = flare;
  pulse.StopAnimation(false);
  return pulse;
}

Slider& UiBuilder::Bar(Component& parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 offset, Color track,
                       Color fill) {
  // Half the height as radius turns both ends into half circles: a bar 40 high gets a radius of
  // 20.
  const float radius = size.y * 0.5f;
  Image& back = Panel(parent, name, radius, size, anchor, offset, track);
  auto& slider = back.sceneObject().AddComponent<Slider>();
  Image& front = Panel(back, "Fill", radius, {0, 0}, {0, 0}, {0, 0}, fill);
  // Anchors in opposite corners with a zero size delta make the fill exactly as large as the
  // track. The slider is then given this rect to size by its value.
  front.rectTransform().SetAnchors({0, 0}, {1, 1});
  front.rectTransform().SetSizeDelta({0, 0});
  slider.SetFillRect(&front.rectTransform());
  slider.SetInteractable(false);
  return slider;
}

Button& UiBuilder::MenuTile(Component& parent, const std::string& name, const std::string& caption, UiIcon icon,
                            Vec2 anchor, Vec2 offset, Color face, Color lip) {
  // The holder takes the suffix so that the plain `name` belongs to the tile, the object that
  // carries the button.
  RectTransform& holder = Element(parent, name + "Holder", {180, 180}, anchor, offset);
  Panel(holder, "Lip", 50, {180, 180}, {0.5f, 0.5f}, {0, -12}, lip);
  Image& tile = Panel(holder, name, 50, {180, 180}, {0.5f, 0.5f}, {0, 0}, face);
  tile.SetRaycastTarget(true);
  // Measured from the tile's centre, the icon spans -34 to 70 and the caption box -85 to -35, so
  // they clear each other by one pixel. Changing either size or offset needs the other checked.
  Icon(tile, icon, {104, 104}, {0.5f, 0.5f}, {0, 18});
  Label(tile, "Label", caption, 40, {180, 50}, {0.5f, 0}, {0, 30}, Hex(0xFFFFFF), Text::Effect::Outline);
  auto& button = tile.sceneObject().AddComponent<Button>();
  // Icon and caption are children of the tile and scale with it on a press, while the lip belongs
  // to the holder and keeps still.
  button.SetTransition(Selectable::Transition::Scale);
  return button;
}
