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

/// Builds the (hidden) shop screen under `root`, its stand in `scene` and
/// the shop button on the start menu `menu`.
UIShop& BuildShopScreen(UiBuilder& ui, platform::Scene& scene, platform::RectTransform& root,
                        platform::RectTransform& menu, UIManager& manager);
