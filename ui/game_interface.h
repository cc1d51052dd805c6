// The game scene's interface, built in code: the start menu (balances,
// league bar, nickname, play and settings buttons), the in-run display, the
// countdown and the full-screen black fade, all wired to a UIManager.
#pragma once

#include <functional>

#include "platform/scene/ref.h"

namespace platform {
class Scene;
}
class UIManager;

/// Builds the interface into `scene`; `onPlay` runs when the start control
/// is pressed.
platform::Ref<UIManager> BuildGameInterface(platform::Scene& scene, std::function<void()> onPlay);
