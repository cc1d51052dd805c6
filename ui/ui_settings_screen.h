// The settings screen and the rating prompt, built in code: a card with the
// three switches (music, sound, haptics) and the privacy-policy link, and a
// card with five stars and a confirm button.
#pragma once

namespace platform {
class RectTransform;
}
class UiBuilder;
class UIManager;
class UIRateUs;
class UISettings;

/// Builds the (hidden) settings screen under `root`.
UISettings& BuildSettingsScreen(UiBuilder& ui, platform::RectTransform& root, UIManager& manager);
/// Builds the (hidden) rating prompt under `root`.
UIRateUs& BuildRateUsScreen(UiBuilder& ui, platform::RectTransform& root, UIManager& manager);
