/*
 * Turns a hit on a button into one firing of the ready traps under parentTraps. Both kinds of hit
 * lead to EnableButton, which sets isPressed and calls ActivateTraps; the traps later report
 * through CheckReadyTraps, and once the repeatable ones are ready DisableButton sends the button
 * home and frees it. Traps also route their feedback through here, where flags let the first
 * request of a press through and drop repeats until DisableButton clears them.
 */
#include "environment/trap_activator.h"

#include "core/audio_handler.h"
#include "core/user.h"
#include "environment/trap.h"
#include "fighter/follow.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {
constexpr const char* kPitch = "masterPitch";
/// Seconds of the pitch dip and of its way back.
constexpr float kPitchDown = 0.15f;
constexpr float kPitchBack = 0.2f;

AudioHandler* Audio() { return AudioHandler::instance.Get(); }

// Tweens the mixer's pitch parameter to a new value. Without an audio handler or mixer the getter
// gives 1 and the setter does nothing, so the tween runs without effect.
void TweenPitch(float to, float seconds, float delay) {
  Tweens::To(
      [] {
        float pitch = 1.0f;
        if (AudioHandler* audio = Audio())
          if (AudioMixer* mixer = audio->masterMixer()) mixer->GetFloat(kPitch, pitch);
        return pitch;
      },
      [](float pitch) {
        if (AudioHandler* audio = Audio())
          if (AudioMixer* mixer = audio->masterMixer()) mixer->SetFloat(kPitch, pitch);
      },
      to, seconds)
      .SetDelay(delay);
}
}  // namespace

void TrapActivator::Reflect(FieldVisitor& v) {
  Field(v, "button", button);
  Field(v, "parentTraps", parentTraps);
  Field(v, "canRepeat", canRepeat);
  Field(v, "endMaterial", endMaterial);
  Field(v, "pressedPos", pressedPos);
  Field(v, "pressedTime", pressedTime);
}

// --- Collecting ---------------------------------------------------------------------------------

void TrapActivator::OnCreate() { GetSettings(); }

void TrapActivator::OnStart() { GetTraps(); }

void TrapActivator::GetSettings() {
  if (MeshRenderer* renderer = button.Get()) {
    startMaterial = renderer->GetSharedMaterialPtr(0);
    // Read at creation, before a press can move the button, because DisableButton returns it to
    // this place.
    startPos = renderer->transform().localPosition();
  }
}

void TrapActivator::GetTraps() {
  traps.clear();
  repeatTraps.clear();
  const Transform* parent = parentTraps.Get();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    SceneObject& child = parent->GetChild(i).sceneObject();
    Trap* trap = child.GetComponent<Trap>();
    // An inactive child is left out, unless the trap hid itself at start: the button must still be
    // able to fire that one. Only direct children of the parent are looked at.
    if (!trap || (!child.activeSelf() && !trap->hiddenAtStart)) continue;
    trap->EnsureSettings();  // a kind may force onlyOneUse there
    traps.emplace_back(*trap);
    if (!trap->onlyOneUse) repeatTraps.emplace_back(*trap);
  }
}

// --- Pressing -----------------------------------------------------------------------------------

void TrapActivator::TakeHit(Transform&, Shell&) {
  log::Info("hit button");
  Haptics::Medium();
  EnableButton();
}

void TrapActivator::TakeHitBuster(Transform&, SceneObject&, IShell&) {
  log::Info("hit button");
  Haptics::Medium();
  EnableButton();
}

void TrapActivator::EnableButton() {
  // isPressed stays true until the button is home again, so hits during the press and the return
  // are ignored. With canRepeat false, CheckReadyTraps does not release it, and the button works
  // once.
  if (isPressed) return;
  if (AudioHandler* audio = Audio()) audio->PlayClip("click_button");
  // Set before ActivateTraps: a trap that re-armed at once would reach DisableButton, which
  // ignores a button that is not pressed.
  isPressed = true;
  if (MeshRenderer* renderer = button.Get()) {
    if (endMaterial) renderer->SetSharedMaterial(endMaterial.shared());
    move_.Kill();
    move_ = Tweens::MoveLocal(renderer->transform(), pressedPos, pressedTime).SetEase(Ease::Linear).SetUpdate(true);
  }
  ActivateTraps();
}

void TrapActivator::ActivateTraps() {
  for (const Ref<Trap>& ref : traps) {
    Trap* trap = ref.Get();
    // Passes over spent one-use traps when a repeatable button fires again.
    if (!trap || !trap->isReady) continue;
    // Linked before firing, because ActivateTrap may already ask for feedback, which Trap drops
    // when it has no button.
    trap->trapActivator = Ref<TrapActivator>(this);
    trap->ActivateTrap();
  }
}

void TrapActivator::CheckReadyTraps() {
  if (!canRepeat) return;
  // Of three traps with one of them one-use, two are waited for. A destroyed trap does not hold
  // the button back, and with no repeatable traps the first report releases it.
  for (const Ref<Trap>& trap : repeatTraps)
    if (trap && !trap->isReady) return;
  DisableButton();
}

void TrapActivator::DisableButton() {
  if (!isPressed) return;
  enabledPich = enabledSoundFade = isPlayClip = enableEffect = false;
  MeshRenderer* renderer = button.Get();
  if (!renderer) {
    // There is no movement to wait for here, so the button is freed at once.
    isPressed = false;
    return;
  }
  move_.Kill();
  move_ = Tweens::MoveLocal(renderer->transform(), startPos, pressedTime)
              .SetEase(Ease::Linear)
              .SetUpdate(true)
              .OnComplete([self = Ref<TrapActivator>(this)] {
                if (!self) return;
                // The starting look comes back on arrival, together with the release, so the
                // pressed material shows for as long as hits are ignored.
                if (MeshRenderer* r = self->button.Get(); r && self->startMaterial) r->SetSharedMaterial(self->startMaterial);
                self->isPressed = false;
              });
}

// --- Feedback -----------------------------------------------------------------------------------

void TrapActivator::StartSlowmotion(float endValue, float duration, bool pingPong, float delay) {
  // The flag is shared with StartShake, so whichever of the two effects is asked for first in a
  // press shuts out the other.
  if (enableEffect) return;
  enableEffect = true;
  if (User* user = User::instance) user->Slowmotion(endValue, duration, pingPong, delay);
}

void TrapActivator::StartShake(float strenght, float time, int vibro, float delay) {
  if (enableEffect) return;
  enableEffect = true;
  if (User* user = User::instance)
    if (UIManager* ui = user->UIManager.Get())
      if (Follow* camera = ui->userCamera.Get()) camera->Shake(strenght, time, vibro, delay);
}

void TrapActivator::UsePitch(float value, float delay) {
  if (enabledPich) return;
  enabledPich = true;
  TweenPitch(value, kPitchDown, 0.0f);
  // Both tweens are queued now and the delay counts from this moment, not from the end of the dip.
  // With delay 1 the pitch falls from 0 to 0.15 s and climbs back to 1 from 1.0 to 1.2 s.
  TweenPitch(1.0f, kPitchBack, delay);
}

void TrapActivator::PlayTrapClip(std::string_view clip) {
  if (isPlayClip) return;
  isPlayClip = true;
  if (AudioHandler* audio = Audio()) audio->PlayClipLoop(clip);
}

void TrapActivator::FadeSoundOut(float duration, float delay) {
  if (enabledSoundFade) return;
  // Set before the source is looked up, so a request that finds no loop source still uses up the
  // fade for this press.
  enabledSoundFade = true;
  AudioHandler* audio = Audio();
  AudioSource* loop = audio ? audio->soundLoopSource.Get() : nullptr;
  if (!loop) return;
  Tweens::To([loop] { return loop->volume(); }, [loop](float volume) { loop->SetVolume(volume); }, 0.0f, duration)
      .SetDelay(delay)
      .SetTarget(*loop)
      .OnComplete([source = Ref<AudioSource>(loop)] {
        if (!source) return;
        source->Stop();
        // Restored after Stop, so the source is not left at zero volume and the jump back is not
        // heard.
        source->SetVolume(1.0f);
      });
}
