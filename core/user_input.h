// UserInput: turns the player's touches into game events.
//
// Its main product is the tap-at-position event: when the finger is lifted
// (not over the interface), a sphere of radius 0.2 is cast from the main
// camera through the touch point into the stage and the point and collider
// it meets go to the listeners. It also raises an event every frame while the
// finger is down, a horizontal swipe, a virtual joystick and a drag delta.
// Listeners add themselves at run time (the Fighter throws on taps).
#pragma once

#include "platform/events/event.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/layer_mask.h"

namespace platform {
class Collider;
}

class UserInput : public platform::Component {
 public:
  // Tuning values.
  bool doubleFirstActivate = false;
  bool HideTutorialOnClick = false;
  platform::LayerMask inputLayerMask = platform::LayerMask::Everything();

  platform::Event<bool> onSwipe;  ///< toRight
  /// Point, held a second or more, the collider hit (nullptr when none).
  platform::Event<platform::Vec3, bool, platform::Collider*> onTapPosition;
  platform::Event<> onTap;
  platform::Event<bool, platform::Vec2> onJoystick;
  platform::Event<bool, platform::Vec2> onHoverTouch;

  platform::Vec3 swipeLastInputPosition{0.0f};
  platform::Vec2 joystickLastInputPosition{0.0f};
  bool activateInput = false;
  float touchTime = 0.0f;  ///< seconds since the scene loaded at the swipe's start
  float timer = 0.0f;      ///< how long the pointer has been held, up to just past 1 s

  std::string_view TypeName() const override { return "UserInput"; }
  void Reflect(platform::FieldVisitor& v) override;

  void ProcessInput();
  /// Removes the listeners of onSwipe, onTap and onJoystick.
  void ClearAllEvents();
  /// True when an interface element lies under the pointer.
  bool isTouchHoverUI() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override { ProcessInput(); }

 private:
  void TapAtPosition();
  void Tap();
  void Swipe();
  void Joystick();
  void HoverTouch();
  float SinceSceneLoad() const;
  double sceneLoadTime_ = 0.0;
};
