/*
 * Walking, pausing, fever mode and death all work through a few shared flags. Cutscene and dead
 * stop walking and block fever mode, and feverMode in turn blocks Dead. Lookups of the popup,
 * camera, preset and upgrade go through User::instance or the popups screen, and each falls back
 * to nothing or zero when its source is absent.
 */
#include "characters/player.h"

#include "core/user.h"
#include "fighter/follow.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/reflect.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "ui/ui_debug.h"
#include "ui/ui_manager.h"
#include "ui/ui_popups.h"

using namespace platform;

void Player::Reflect(FieldVisitor& v) {
  Field(v, "rg", rg);
  Field(v, "currentSpeed", currentSpeed);
}

void Player::Movement() {
  const bool running = User::instance && User::instance->gameIsRunning;
  if (Cutscene || dead || !running) {
    moveDirection = kVec3Zero;
    return;
  }
  // moveDirection is used at its given length, not normalised: a unit direction at speed 4 over
  // 0.02 s moves the body 0.08 units.
  if (Rigidbody* body = rg.Get()) body->MovePosition(body->position() + moveDirection * currentSpeed * Time::deltaTime());
}

void Player::SetPause(bool state) { Cutscene = state; }

void Player::FeverMode(float time, bool upgrades) {
  if (dead || Cutscene) return;
  Haptics::Medium();
  feverMode = true;
  ShowFeverModePopup();
  if (Follow* camera = FollowingCamera(); camera && User::instance) {
    const auto& presets = User::instance->tuning().presets;
    const int preset = CameraPresetIndex();
    // The preset index comes from the debug panel, so it is checked against the list; outside it
    // the camera offset stays as it is.
    if (preset >= 0 && preset < static_cast<int>(presets.size())) {
      // The tween may outlive the camera, so both callbacks hold a Ref and test it instead of
      // keeping the raw pointer.
      Ref<Follow> follow(camera);
      Tweens::To([follow] { return follow ? follow->positionOffset : kVec3Zero; },
                 [follow](const Vec3& offset) {
                   if (follow) follow->positionOffset = offset;
                 },
                 presets[static_cast<std::size_t>(preset)].feverModeCamera, 0.5f)
          .SetEase(Ease::OutQuart)
          .SetTarget(*camera);
    }
  }
  // Replaces any earlier value instead of adding to it: 5 s with a 2 s upgrade gives 7. It is set
  // even when no camera was found.
  feverModeTime = upgrades ? time + FeverUpgradeSeconds() : time;
}

void Player::Dead() {
  if (dead || feverMode) return;
  // Set before Fail, so a second call during it returns at once.
  dead = true;
  if (User::instance) User::instance->Fail(false);
}

void Player::ShowFeverModePopup() {
  if (UIPopups* popups = UIPopups::Get()) popups->FeverModePopup();
}

Follow* Player::FollowingCamera() {
  const User* user = User::instance;
  return user && user->UIManager ? user->UIManager->userCamera.Get() : nullptr;
}

float Player::FeverUpgradeSeconds() const { return User::instance ? User::instance->FeverUpgradeSeconds() : 0.0f; }

int Player::CameraPresetIndex() const {
  const User* user = User::instance;
  const UIDebug* debug = user && user->UIManager ? user->UIManager->debugModule.Get() : nullptr;
  return debug ? debug->devCameraPreset : 0;
}
