// EventSystem: finds the interface elements under the pointer and sends them
// pointer events.
//
// Models: once per frame, right after the pointer's readings are made
// (FramePhase::Input), the primary pointer's press, movement and release are
// turned into the events of pointer_events.h. RaycastAll lists every element
// under a screen point, topmost first: canvases by sortingOrder (higher
// first, later-created first among equals), then within a canvas the element
// drawn last (later in the hierarchy) first. An element counts when it is
// active, its Graphic is enabled with raycastTarget on, the point lies inside
// its rect (and inside every RectMask above it), and no CanvasGroup above it
// has blocksRaycasts off. A group's alpha does not stop the pointer, and a
// non-interactable group still catches it (its buttons just do not react), so
// hide a branch from the pointer with blocksRaycasts.
// Selection: pressing an element with an ISelectHandler selects it (the text
// input field); pressing anywhere else deselects. Keyboard and text events
// from the window go to HandleEvent and reach the selected input field.
// Use: installed with the first Canvas; game code asks
//      EventSystem::IsPointerOverUi() or EventSystem::RaycastAll(point).
// Does not: handle more than the primary pointer, hover, or keyboard
// navigation between selectables.
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

union SDL_Event;

namespace platform {

struct RaycastResult {
  Ref<SceneObject> object;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  int sortingOrder = 0;
  int depth = 0;  ///< drawing order inside the canvas (higher: on top)
  Vec2 screenPosition{0.0f};
};

class EventSystem {
 public:
  /// Every element under `screenPoint`, topmost first.
  static std::vector<RaycastResult> RaycastAll(const Vec2& screenPoint);
  /// True when an element lies under the pointer's current position.
  static bool IsPointerOverUi();

  /// The selected object (a focused input field), or empty.
  static Ref<SceneObject> currentSelected();
  /// Selects `object` (empty: none), calling OnDeselect / OnSelect.
  static void SetSelected(SceneObject* object);

  /// Pixels the pointer must move while held before a drag begins.
  static float dragThreshold();
  static void SetDragThreshold(float pixels);
  /// While false no pointer events are sent (raycasts still answer).
  static void SetEnabled(bool enabled);

  /// Keyboard and text events from the window (SDL_TEXTINPUT, SDL_KEYDOWN).
  static void HandleEvent(const SDL_Event& event);

  /// Runs one frame of pointer processing (the frame hook calls it).
  static void Process();
  /// Installs the frame hook (idempotent; the first Canvas does it).
  static void EnsureInstalled();
  static void Reset();
};

}  // namespace platform
