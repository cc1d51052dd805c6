// The screens that close a stage, built in code under the interface root:
// the win and fail panels (UIFinish) and the revive offer (UIReviveScreen).
// Both start hidden and are handed to the UIManager.
#pragma once

class UiBuilder;
class UIManager;
namespace platform {
class RectTransform;
}

void BuildEndScreens(UiBuilder& ui, platform::RectTransform& root, UIManager& manager);
