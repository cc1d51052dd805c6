/*
 * Turns the primary pointer's state into handler calls and passes key and text events to the
 * focused input field. Process runs from a frame hook and keeps one press in the shared State: the
 * press picks the targets, the following frames track movement and dragging, and the release sends
 * the closing events and clears the press. Targets come from RaycastAll, which tests graphics from
 * the topmost down.
 */
#include "platform/ui/event_system.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/input/input.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace platform {
namespace {

struct State {
  bool installed = false;
  bool enabled = true;
  float dragThreshold = 10.0f;
  // Set by a press and cleared by its release; while it is false, Process sends no movement or
  // release events.
  bool pressActive = false;
  PointerEventData data;
  // Pointer position at the last processed frame of the press, from which delta is taken.
  Vec2 lastPosition{0.0f};
  Ref<SceneObject> selected;
};
State& S() {
  static State s;
  return s;
}

// Writes camera when something is hit and leaves it untouched otherwise.
SceneObject* TopObject(const Vec2& point, Ref<UiCamera>* camera = nullptr) {
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll(point);
  if (hits.empty()) return nullptr;
  if (camera) *camera = Ref<UiCamera>(hits.front().canvas ? hits.front().canvas->eventCamera() : nullptr);
  return hits.front().object.Get();
}

// A target that is gone or was deactivated during the press gets no event.
template <typename T, typename Fn>
void Send(SceneObject* object, Fn&& fn) {
  if (!object || !object->activeInHierarchy()) return;
  if (T* handler = FindHandler<T>(object)) fn(*handler);
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(const Vec2& screenPoint) {
  std::vector<RaycastResult> out;
  std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();
  std::vector<Graphic*> graphics;
  // The canvases arrive lowest order first, so walking backwards gives the topmost first and,
  // among equal orders, the later one first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    const UiCamera* camera = canvas->eventCamera();
    graphics.clear();
    canvas->CollectGraphics(graphics);
    // The index is the drawing order. It counts graphics that are not raycast targets too, so
    // depths in the results can have gaps.
    for (int depth = static_cast<int>(graphics.size()) - 1; depth >= 0; --depth) {
      Graphic* g = graphics[depth];
      if (!g->raycastTarget()) continue;
      if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), screenPoint, camera))
        continue;
      if (UiRect clip; g->ClipRect(camera, clip) && !clip.Contains(screenPoint)) continue;
      if (!g->GroupEffect().blocksRaycasts) continue;
      out.push_back({Ref<SceneObject>(&g->sceneObject()), Ref<Graphic>(g), Ref<Canvas>(canvas),
                     canvas->sortingOrder(), depth, screenPoint});
    }
  }
  return out;
}

bool EventSystem::IsPointerOverUi() { return !RaycastAll(Input::pointerPosition()).empty(); }

Ref<SceneObject> EventSystem::currentSelected() { return S().selected; }

// The new selection is stored before either handler runs, so OnDeselect already sees it in
// currentSelected. Selecting the same object again sends nothing.
void EventSystem::SetSelected(SceneObject* object) {
  State& s = S();
  if (s.selected.Get() == object) return;
  SceneObject* old = s.selected.Get();
  s.selected = Ref<SceneObject>(object);
  Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Send<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

float EventSystem::dragThreshold() { return S().dragThreshold; }
void EventSystem::SetDragThreshold(float pixels) { S().dragThreshold = pixels; }
void EventSystem::SetEnabled(bool enabled) { S().enabled = enabled; }

// Needs a selected object with a focused InputField; other events are dropped.
void EventSystem::HandleEvent(const SDL_Event& event) {
  SceneObject* selected = S().selected.Get();
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  if (!field || !field->isFocused()) return;
  if (event.type == SDL_TEXTINPUT) {
    field->InsertText(event.text.text);
  } else if (event.type == SDL_KEYDOWN) {
    switch (event.key.keysym.sym) {
      case SDLK_BACKSPACE: field->Backspace(); break;
      case SDLK_DELETE: field->DeleteForward(); break;
      case SDLK_LEFT: field->MoveCaret(-1); break;
      case SDLK_RIGHT: field->MoveCaret(1); break;
      case SDLK_HOME: field->SetCaretPosition(0); break;
      // Far past the end of any realistic text, so it stands for the last caret position.
      case SDLK_END: field->SetCaretPosition(1 << 30); break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: field->Submit(); break;
      default: break;
    }
  }
}

// The press, movement and release blocks run in this order within one call, so a press and release
// falling in the same frame still produce a full click.
void EventSystem::Process() {
  State& s = S();
  if (!s.enabled) return;
  const Vec2 position = Input::pointerPosition();
  PointerEventData& d = s.data;

  if (Input::pointerDown()) {
    d = PointerEventData{};
    d.position = d.pressPosition = position;
    d.eligibleForClick = true;
    SceneObject* hit = TopObject(position, &d.pressEventCamera);
    d.rawPointerPress = Ref<SceneObject>(hit);
    d.pointerCurrent = d.rawPointerPress;
    s.pressActive = true;
    s.lastPosition = position;

    ISelectHandler* select = hit ? FindHandler<ISelectHandler>(hit) : nullptr;
    // Selection changes before OnPointerDown is sent; a hit without a select handler, or no hit at
    // all, clears it.
    SetSelected(select ? HandlerObject(select) : nullptr);

    SceneObject* press = nullptr;
    if (auto* h = hit ? FindHandler<IPointerDownHandler>(hit) : nullptr) {
      press = HandlerObject(h);
      h->OnPointerDown(d);
    } else if (auto* c = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr) {
      press = HandlerObject(c);
    }
    d.pointerPress = Ref<SceneObject>(press);
    // Looked up separately from the press target, so the two may be different objects.
    auto* drag = hit ? FindHandler<IDragHandler>(hit) : nullptr;
    d.pointerDrag = Ref<SceneObject>(drag ? HandlerObject(drag) : nullptr);
  }

  if (!s.pressActive) return;

  if (Input::pointerHeld() || Input::pointerUp()) {
    d.position = position;
    d.delta = position - s.lastPosition;
    d.pointerCurrent = Ref<SceneObject>(TopObject(position));
    SceneObject* dragObject = d.pointerDrag.Get();
    // Measured from the press position, so slow movement adds up over frames. With the default
    // threshold of 10, going from (100, 100) to (106, 108) is exactly 10 pixels and starts the
    // drag.
    if (!d.dragging && dragObject &&
        glm::length(position - d.pressPosition) >= s.dragThreshold) {
      d.dragging = true;
      // A drag taken over by another object (a scroll view under a button)
      // cancels the press: the button gets its pointer-up and no click.
      if (d.pointerPress.Get() != dragObject) {
        Send<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // Emptied after its pointer-up was sent, so the release does not send a second one.
        d.pointerPress.Reset();
      }
      Send<IBeginDragHandler>(dragObject, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // Also runs in the frame the drag begins, right after OnBeginDrag; frames without movement
    // send nothing.
    if (d.dragging && d.delta != Vec2(0.0f))
      Send<IDragHandler>(dragObject, [&](IDragHandler& h) { h.OnDrag(d); });
    s.lastPosition = position;
  }

  if (Input::pointerUp()) {
    SceneObject* press = d.pointerPress.Get();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* over = d.pointerCurrent.Get();
    IPointerClickHandler* click = over ? FindHandler<IPointerClickHandler>(over) : nullptr;
    // A click needs the object under the release to lead to the same handler object as the press,
    // so sliding off a button before letting go gives none. When the press and drag targets are
    // the same object, eligibility survives a drag.
    if (d.eligibleForClick && press && click && HandlerObject(click) == press)
      click->OnPointerClick(d);
    if (d.dragging)
      Send<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    s.pressActive = false;
    // Cleared last, because the handlers above receive d by reference.
    d = PointerEventData{};
  }
}

void EventSystem::EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  // After the pointer's readings (Input's own hook runs at -100).
  FrameLoop::AddHook(FramePhase::Input, [] { Process(); }, 100);
  FrameLoop::AddResetHook([] { Reset(); });
}

// installed keeps its value; clearing it would make the next EnsureInstalled add both hooks again.
// The selection is dropped without calling OnDeselect.
void EventSystem::Reset() {
  State& s = S();
  s.enabled = true;
  s.dragThreshold = 10.0f;
  s.pressActive = false;
  s.data = PointerEventData{};
  s.selected.Reset();
}

}  // namespace platform
