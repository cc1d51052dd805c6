/*
 * Polls the pointer once a frame and turns it into events, working out a gesture only while its
 * event has listeners. ProcessInput handles the position tap first, so that one is delivered
 * outside a run too, then returns unless the User singleton reports a running game and, with
 * doubleFirstActivate, one release has armed the input. Swipe, joystick and drag store a reference
 * point on the press frame and measure later frames against it.
 */
#include "core/user_input.h"

#include "core/user.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"
#include "ui/tutorial.h"
#include "ui/ui_manager.h"

using namespace platform;

void UserInput::Reflect(FieldVisitor& v) {
  Field(v, "doubleFirstActivate", doubleFirstActivate);
  Field(v, "HideTutorialOnClick", HideTutorialOnClick);
  Field(v, "inputLayerMask", inputLayerMask);
}

void UserInput::OnCreate() { sceneLoadTime_ = Time::time(); }

float UserInput::SinceSceneLoad() const { return static_cast<float>(Time::time() - sceneLoadTime_); }

bool UserInput::isTouchHoverUI() const { return !EventSystem::RaycastAll(Input::pointerPosition()).empty(); }

void UserInput::ClearAllEvents() {
  onSwipe.Clear();
  onTap.Clear();
  onJoystick.Clear();
}

void UserInput::ProcessInput() {
  User* user = User::instance;
  // A true value implies a non-null user, which is why the code after the early return
  // dereferences it unchecked.
  const bool running = user && user->gameIsRunning;
  // With doubleFirstActivate the first release of a run only arms the input:
  // it throws nothing.
  const bool swallowed = running && doubleFirstActivate && !activateInput && Input::pointerUp();
  if (onTapPosition.Count() > 0 && !swallowed) TapAtPosition();
  if (!running) return;
  if (doubleFirstActivate && !activateInput) {
    if (swallowed) activateInput = true;
    return;
  }
  // A lift on the interface (the start control's own release among them) is
  // no tap on the stage: the hints stay.
  if (HideTutorialOnClick && Input::pointerUp() && !isTouchHoverUI() && user->UIManager && user->UIManager->tutorial)
    user->UIManager->tutorial->HideAll();
  if (onTap.Count() > 0) Tap();
  if (onSwipe.Count() > 0) Swipe();
  if (onJoystick.Count() > 0) Joystick();
  if (onHoverTouch.Count() > 0) HoverTouch();
}

void UserInput::TapAtPosition() {
  if (Input::pointerHeld() && timer < 1.0f) timer += Time::deltaTime();
  if (!Input::pointerUp() || isTouchHoverUI()) return;
  Camera* camera = nullptr;
  if (User::instance && User::instance->UIManager) camera = User::instance->UIManager->mainCamera.Get();
  if (!camera) camera = Camera::main();
  if (!camera) return;
  const Vec2 pointer = Input::pointerPosition();
  const Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f});
  RaycastHit hit;
  if (Physics::SphereCast(ray.origin, 0.2f, ray.direction, &hit, Physics::kUnlimited, inputLayerMask)) {
    onTapPosition.Invoke(hit.point, timer >= 1.0f, hit.collider.Get());
  } else {
    // A miss still reaches the listeners: they get a point 100 units along the ray and must accept
    // a null collider.
    onTapPosition.Invoke(ray.origin + ray.direction * 100.0f, true, nullptr);
  }
  timer = 0.0f;
}

void UserInput::Tap() {
  if (Input::pointerHeld()) onTap.Invoke();
}

void UserInput::Swipe() {
  const Vec2 pointer = Input::pointerPosition();
  if (Input::pointerDown()) {
    swipeLastInputPosition = Vec3(pointer, 0.0f);
    touchTime = SinceSceneLoad();
  }
  // Only horizontal travel over 200 counts: a press at x 300 released at 520 within half a second
  // gives 320 > 300, a swipe right, while a release at 480 raises nothing.
  if (Input::pointerUp() && SinceSceneLoad() - touchTime < 0.5f) {
    if (pointer.x - 200.0f > swipeLastInputPosition.x) onSwipe.Invoke(true);
    if (pointer.x + 200.0f < swipeLastInputPosition.x) onSwipe.Invoke(false);
  }
}

void UserInput::Joystick() {
  const Vec2 pointer = Input::pointerPosition();
  if (Input::pointerDown()) joystickLastInputPosition = pointer;
  if (Input::pointerHeld()) {
    Vec2 v = pointer - joystickLastInputPosition;
    const float length = glm::length(v);
    // Only offsets longer than 1 are scaled, so (3, 4) becomes (0.6, 0.8) and a zero offset is not
    // divided by its length.
    if (length > 1.0f) v /= length;
    onJoystick.Invoke(true, v);
  } else {
    onJoystick.Invoke(false, Vec2(0.0f));
  }
}

void UserInput::HoverTouch() {
  const Vec2 pointer = Input::pointerPosition();
  if (Input::pointerDown()) joystickLastInputPosition = pointer;
  if (Input::pointerHeld()) {
    onHoverTouch.Invoke(true, pointer - joystickLastInputPosition);
    // Moving the reference each frame makes the next delta cover one frame only: x at 100, 110,
    // 125 gives 0, 10, 15.
    joystickLastInputPosition = pointer;
  } else {
    onHoverTouch.Invoke(false, Vec2(0.0f));
  }
}
