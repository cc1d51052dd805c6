// Pointer events: what the event system tells interface components.
//
// Models: one PointerEventData per press of the primary pointer (screen
// pixels, origin bottom left), and the handler interfaces a component
// implements to hear about it. The event system sends each event to the
// nearest object, from the element under the pointer upwards, that has an
// enabled component implementing the interface:
//   IPointerDownHandler   the pointer went down over the element
//   IPointerUpHandler     the pointer that went down over it went up (anywhere)
//   IPointerClickHandler  down and up over the same handler, without a drag
//                         taken over by another handler in between
//   IBeginDragHandler / IDragHandler / IEndDragHandler   the pointer moved
//                         past the drag threshold while held; sent to the
//                         nearest IDragHandler above the pressed element
//   ISelectHandler / IDeselectHandler   selection moved (the text input field)
// Use: class Slot : public Component, public IPointerDownHandler { ... };
// Does not: track more than one pointer, hover (enter/exit), or scroll wheels.
#pragma once

#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_camera.h"

namespace platform {

struct PointerEventData {
  Vec2 position{0.0f};       ///< screen pixels now
  Vec2 pressPosition{0.0f};  ///< where the pointer went down
  Vec2 delta{0.0f};          ///< screen pixels moved since the last event
  Ref<SceneObject> pointerPress;     ///< the object handling the press (down or click)
  Ref<SceneObject> rawPointerPress;  ///< the element that was under the pointer
  Ref<SceneObject> pointerDrag;      ///< the object handling the drag
  bool dragging = false;
  bool eligibleForClick = false;
  /// The camera of the canvas the press hit (empty: an overlay canvas), for
  /// RectTransformUtility conversions.
  Ref<UiCamera> pressEventCamera;
  /// The object under the pointer when the event was sent.
  Ref<SceneObject> pointerCurrent;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

/// The nearest enabled component implementing T on `object` or above it.
template <typename T>
T* FindHandler(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parentObject()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (auto* handler = dynamic_cast<T*>(c.get()); handler && c->enabled() && !c->IsBeingDestroyed())
        return handler;
  }
  return nullptr;
}

/// The object owning handler `h` (a component implementing an interface).
template <typename T>
SceneObject* HandlerObject(T* h) {
  auto* c = dynamic_cast<Component*>(h);
  return c ? &c->sceneObject() : nullptr;
}

}  // namespace platform
