// UiBuilder: short calls for building the game's interface in code: elements
// placed by anchor and offset in reference pixels (1080 × 1920), tinted
// rounded panels, icons, labels and buttons in the game's look.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"

namespace platform {
class Button;
class Scene;
class Slider;
}  // namespace platform
class UIPerfectButton;

// The game's interface palette (0xRRGGBB, for UiBuilder::Hex).
namespace UiColours {
inline constexpr std::uint32_t kInk = 0x0F172A;     ///< dark backings and text on light ground
inline constexpr std::uint32_t kGold = 0xFFC93C;    ///< titles, coins, highlights
inline constexpr std::uint32_t kGreen = 0x22C55E;   ///< the main action
inline constexpr std::uint32_t kOrange = 0xF97316;  ///< a second action, progress
}  // namespace UiColours

class UiBuilder {
 public:
  explicit UiBuilder(platform::Scene& scene) : scene_(scene) {}

  static platform::Color Hex(std::uint32_t rgb, float alpha = 1.0f);

  /// An empty element under `parent`, anchored at `anchor` (0..1 of the
  /// parent), its centre `offset` reference pixels from there.
  platform::RectTransform& Element(platform::Component& parent, const std::string& name, platform::Vec2 size,
                                   platform::Vec2 anchor, platform::Vec2 offset);
  /// An element stretched over its parent.
  platform::RectTransform& Stretch(platform::Component& parent, const std::string& name);

  platform::Image& Panel(platform::Component& parent, const std::string& name, float radius, platform::Vec2 size,
                         platform::Vec2 anchor, platform::Vec2 offset, platform::Color color);
  platform::Image& Picture(platform::Component& parent, const std::string& name,
                           std::shared_ptr<const platform::Sprite> sprite, platform::Vec2 size, platform::Vec2 anchor,
                           platform::Vec2 offset, platform::Color color = {1, 1, 1, 1});
  platform::Image& Icon(platform::Component& parent, platform::UiIcon icon, platform::Vec2 size,
                        platform::Vec2 anchor, platform::Vec2 offset, platform::Color color = {1, 1, 1, 1});
  platform::Text& Label(platform::Component& parent, const std::string& name, const std::string& text, float size,
                        platform::Vec2 box, platform::Vec2 anchor, platform::Vec2 offset, platform::Color color,
                        platform::Text::Effect effect = platform::Text::Effect::Shadow);
  /// A rounded button with a label (and an icon left of it when given).
  platform::Button& TextButton(platform::Component& parent, const std::string& name, const std::string& text,
                               platform::Vec2 size, platform::Vec2 anchor, platform::Vec2 offset,
                               platform::Color color, float fontSize);
  /// A rounded bar (track and fill, height `size.y`) that shows a value and
  /// takes no input.
  platform::Slider& Bar(platform::Component& parent, const std::string& name, platform::Vec2 size,
                        platform::Vec2 anchor, platform::Vec2 offset, platform::Color track, platform::Color fill);
  /// A square button of the start menu: a coloured tile on a darker lip with
  /// an icon over a caption.
  platform::Button& MenuTile(platform::Component& parent, const std::string& name, const std::string& caption,
                             platform::UiIcon icon, platform::Vec2 anchor, platform::Vec2 offset,
                             platform::Color face, platform::Color lip);
  /// A pulsing button: the holder `name` carries the button and its attention
  /// animation (so lip, face and labels pulse and show as one); under it a
  /// dark lip, a coloured face ("Face") with a shine and a flash clipped to it.
  UIPerfectButton& PulseButton(platform::Component& parent, const std::string& name, platform::Vec2 size,
                               platform::Vec2 offset, std::uint32_t colour);

 private:
  platform::Scene& scene_;
};
