// The gift screen, built in code: its stand far from the stage (the gift
// box, the holder of the knife's 3D copy, the glow and the burst, all on the
// "UI" layer, and a camera that sees only them), and over it the header,
// the window the camera draws into, the treasure's picture and name, the
// video button and the decline link.
#pragma once

namespace platform {
class RectTransform;
class Scene;
}  // namespace platform
class UiBuilder;
class UIGift;

/// Builds the (hidden) gift screen under `root` and its stand in `scene`:
/// the exposed gift of a won stage when `exposed`, else the plain gift.
UIGift& BuildGiftScreen(UiBuilder& ui, platform::Scene& scene, platform::RectTransform& root, bool exposed);
