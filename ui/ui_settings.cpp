/*
 * Holds the state of three switches, applies a change at once and writes all three on closing.
 * InitializeSettings copies the current values into the screen, and has to run before the switches
 * show the true state. SetMusic, SetSound and SetHaptic then keep the copy, the live setting and
 * the look in step, the last through ShowToggle. When there is no AudioHandler, its static fields
 * take its place for both changes and saving.
 */
#include "ui/ui_settings.h"

#include "core/audio_handler.h"
#include "core/persistent_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/os/browser.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "services/service_settings.h"
#include "ui/ui_builder.h"

using namespace platform;

namespace {
// The track is built 200 wide and the knob 80, so at 46 the knob's edge reaches 86 of 100 and
// leaves a rim of 14.
constexpr float kKnobTravel = 46.0f;  // knob centre from the track's centre
constexpr std::uint32_t kOnColour = 0x22C55E;
constexpr std::uint32_t kOffColour = 0x64748B;
}  // namespace

void UISettings::LoadSettings() { hapticOn = Prefs::GetInt(PersistentKeys::kHaptic, PersistentKeys::kSwitchDefault) == 1; }

void UISettings::InitializeSettings() {
  LoadSettings();
  AudioHandler* audio = AudioHandler::instance.Get();
  musicOn = audio ? audio->musicOn() : AudioHandler::_musicOn;
  soundsOn = AudioHandler::soundsOn;
  Haptics::SetEnabled(hapticOn);
  // Zero seconds places the look directly, with no slide from the built position.
  ShowToggle(musicToggle, musicOn, 0.0f);
  ShowToggle(soundToggle, soundsOn, 0.0f);
  ShowToggle(hapticToggle, hapticOn, 0.0f);
}

// Replaces the base fade of 0.3 s with a quicker one and lets the panel spring up from nothing;
// hiding still uses the base fade.
void UISettings::Show() {
  if (sceneObject().activeSelf()) return;
  sceneObject().SetActive(true);
  if (canvas) {
    canvas->SetInteractable(true);
    canvas->SetAlpha(0.0f);
    UiTweens::FadeTo(*canvas, 1.0f, 0.1f);
  }
  if (panel) {
    panel->transform().SetLocalScale(Vec3(0.0f));
    Tweens::Scale(panel->transform(), 1.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
  }
}

void UISettings::SetMusic(bool on) {
  musicOn = on;
  if (AudioHandler* audio = AudioHandler::instance.Get()) {
    audio->SetMusicOn(on);
  } else {
    AudioHandler::_musicOn = on;
  }
  ShowToggle(musicToggle, on, 0.2f);
}

void UISettings::SetSound(bool on) {
  soundsOn = on;
  AudioHandler::soundsOn = on;
  // Effects already running stop with the switch, not at their own end.
  if (AudioHandler* audio = AudioHandler::instance.Get(); audio && !on) {
    audio->StopRapidPlay();
    if (audio->soundLoopSource) audio->soundLoopSource->Stop();
  }
  ShowToggle(soundToggle, on, 0.2f);
}

void UISettings::SetHaptic(bool on) {
  hapticOn = on;
  Haptics::SetEnabled(on);
  // Comes after SetEnabled, so that haptics are already on for this pulse.
  if (on) Haptics::Light();  // the player feels what was switched on
  ShowToggle(hapticToggle, on, 0.2f);
}

void UISettings::Policy() { Browser::Open(ServiceSettings::Get().privacyPolicyUrl); }

void UISettings::Close() {
  // Hide just starts the fade; the save below does not wait for it to finish.
  Hide();
  SaveSettings();
}

void UISettings::SaveSettings() {
  if (AudioHandler* audio = AudioHandler::instance.Get()) {
    audio->SaveAudioSettings();
  } else {
    Prefs::SetInt(PersistentKeys::kMusic, AudioHandler::_musicOn ? 1 : 0);
    Prefs::SetInt(PersistentKeys::kSounds, AudioHandler::soundsOn ? 1 : 0);
  }
  Prefs::SetInt(PersistentKeys::kHaptic, hapticOn ? 1 : 0);
  // A switch is a deliberate choice: it reaches storage now, not at the
  // next save of the game.
  Prefs::Flush();
}

void UISettings::ShowToggle(const ToggleView& view, bool on, float seconds) {
  const Color colour = UiBuilder::Hex(on ? kOnColour : kOffColour);
  if (view.track) {
    // A quick second press can arrive during the 0.2 s slide; without the kill, two tweens would
    // pull the track towards different colours.
    Tweens::Kill(view.track->Id());
    if (seconds > 0.0f)
      UiTweens::ColorTo(*view.track, colour, seconds);
    else
      view.track->SetColor(colour);
  }
  if (view.knob) {
    const Vec2 end{on ? kKnobTravel : -kKnobTravel, 0.0f};
    Tweens::Kill(view.knob->Id());
    if (seconds > 0.0f)
      UiTweens::AnchorPosTo(*view.knob, end, seconds).SetEase(Ease::OutBack);
    else
      view.knob->SetAnchoredPosition(end);
  }
  // The icon changes at once whatever the time given, and dims to 0.45 when off.
  if (view.icon) view.icon->SetColor(UiBuilder::Hex(0xFFFFFF, on ? 1.0f : 0.45f));
}
