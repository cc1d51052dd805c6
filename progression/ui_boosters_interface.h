// The booster screen and the counter badges, built in code.
//
// The booster screen: a dimmed backdrop, a window with its ribbon title,
// three tile slots in a row (tiles come from the tile template, made when
// the offer loads), a video button under each tile, the big random-booster
// button, a close button in the window's corner and a "No, thanks" link, and
// the confetti thrown over the won tile. The badges: a column under the
// balances that receives one badge per running counter.
#pragma once

namespace platform {
class RectTransform;
class Scene;
}  // namespace platform
class UiBuilder;
class UIBoosters;
class UICounterManager;
class UIManager;

/// Builds the (hidden) booster screen under `root` and hands it to `manager`.
UIBoosters& BuildBoostersScreen(UiBuilder& ui, platform::Scene& scene, platform::RectTransform& root,
                                UIManager& manager);
/// Builds the badge column under `root`.
UICounterManager& BuildCounterBadges(UiBuilder& ui, platform::Scene& scene, platform::RectTransform& root);
