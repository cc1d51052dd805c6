// The shop screen, built in code: the top bar's close button, the stand's
// window with its own camera far from the stage, the category tabs, the
// swiped page strip with its dots, the button row, and the templates of a
// page and a tab. The shop button of the start menu opens it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math/types.h"

namespace platform {
class Component;
class RectTransform;
class Scene;
}  // namespace platform
class UiBuilder;
class UIManager;
class UIPerfectButton;
class UIShop;
class UIPerfectButton;

/// A button that pulses for attention: the holder `name` (centred on its
/// parent, `offset` away) carries the button and its animation, so lip, face
/// and labels pulse as one; labels go on the holder.
UIPerfectButton& BuildPulseButton(UiBuilder& ui, platform::Component& parent, const std::string& name,
                                  platform::Vec2 size, platform::Vec2 offset, std::uint32_t colour);

/// Builds the (hidden) shop screen under `root`, its stand in `scene` and
/// the shop button on the start menu `menu`.
UIShop& BuildShopScreen(UiBuilder& ui, platform::Scene& scene, platform::RectTransform& root,
                        platform::RectTransform& menu, UIManager& manager);

