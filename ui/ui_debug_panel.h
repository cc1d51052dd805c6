// The designers' panel as it is laid out on the start menu: a compact,
// see-through card of labelled buttons, each with a read-out of its current
// choice, wired to a UIDebug. Built hidden; UIDebug shows it when wanted.
#pragma once

class UiBuilder;
class UIDebug;
namespace platform {
class RectTransform;
}

/// Builds the panel under `menu` (the start menu) and returns its UIDebug.
UIDebug& BuildDebugPanel(UiBuilder& ui, platform::RectTransform& menu);
