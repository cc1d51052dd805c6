// Player: the base of every fighting character (the Fighter, each enemy, the
// helicopter boss).
//
// Holds what they share: the physics body, the pause and death flags, the
// walking direction and speed, and fever mode. Four operations can be
// overridden by the kinds: Movement (one physics step of walking, called by
// the behaviour that steers the character), SetPause, FeverMode and Dead.
// Walking moves the body by position, not by force, and only while the stage
// runs and the character is neither paused nor dead; otherwise the walking
// direction is cleared, so nothing walks on in an old direction.
// Fever mode shields the base death. What fever mode shows and grants beyond
// the flag (the popup, the following camera, the camera preset, the duration
// upgrade) is reached through the protected hooks, so the kinds and the
// managers that provide those can fill them in; the base leaves them out.
// Does not: walk by itself each step, or end fever mode.
#pragma once

#include <string>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Rigidbody;
}
class Follow;

class Player : public platform::Component {
 public:
  /// The character's physics body (tuning value).
  platform::Ref<platform::Rigidbody> rg;
  /// True while paused: a paused character neither walks, targets nor throws.
  bool Cutscene = false;
  bool dead = false;
  /// Set once fever mode has started; it shields the base death.
  bool feverMode = false;
  /// The player's name, given to the Fighter when a run starts.
  std::string nickname;
  /// Walking direction chosen by the character's behaviour.
  platform::Vec3 moveDirection{0.0f};
  /// Walking speed, units per second.
  float currentSpeed = 0.0f;
  /// Seconds of fever mode granted.
  float feverModeTime = 0.0f;

  std::string_view TypeName() const override { return "Player"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// One physics step of walking.
  virtual void Movement();
  virtual void SetPause(bool state);
  /// Starts fever mode for `time` seconds (plus the duration upgrade when
  /// `upgrades`); nothing while dead or paused.
  virtual void FeverMode(float time, bool upgrades);
  /// Dies, losing the stage; nothing when already dead or in fever mode.
  virtual void Dead();

 protected:
  /// Shows the fever popup (the popups screen's fever display).
  virtual void ShowFeverModePopup();
  /// The game camera's follower, whose offset moves for fever mode.
  virtual Follow* FollowingCamera();
  /// The camera preset in use (the debug panel's choice; 0 unless changed).
  virtual int CameraPresetIndex() const;
  /// Seconds the fever-duration upgrade adds (the game's upgrade list).
  virtual float FeverUpgradeSeconds() const;
};
