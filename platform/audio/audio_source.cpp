/*
 * Keeps the playback clock for a source's voices and mirrors them on the audio device. Play and
 * PlayOneShot create a voice with a position and a device handle, Advance moves the positions and
 * drops finished voices, and SyncDevice sends the current gain and pitch. isPlaying() and time()
 * follow the voices kept here, not the device, so playback also runs its course for a voice whose
 * handle is 0.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace platform {

AudioSource::~AudioSource() {
  // Repeats the work of OnDisable, so a source destroyed while still enabled leaves no device
  // voice or registration behind.
  Stop();
  AudioOutput::Get().Unregister(*this);
}

void AudioSource::OnEnable() {
  AudioOutput::Get().Register(*this);
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioOutput::Get().Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) { SetClip(AssetRef<AudioClip>("", std::move(clip))); }

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
  // Compares the clip objects, not their asset names, so setting the same clip again does not
  // interrupt it.
  if (clip.get() == clip_.get()) return;
  if (main_) {
    StopOnDevice(*main_);
    main_.reset();
  }
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) { loop_ = loop; }
void AudioSource::SetPitch(float pitch) { pitch_ = std::max(pitch, 0.0f); }
void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetMute(bool mute) { mute_ = mute; }
void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  // The name must be copied out before `group` is moved from on the next line.
  std::string name = group ? group->name() : std::string();
  group_ = AssetRef<AudioMixerGroup>(std::move(name), std::move(group));
}

void AudioSource::Reflect(FieldVisitor& v) {
  Field(v, "clip", clip_);
  Field(v, "volume", volume_);
  Field(v, "pitch", pitch_);
  Field(v, "loop", loop_);
  Field(v, "playOnAwake", playOnAwake_);
  Field(v, "mute", mute_);
  Field(v, "outputAudioMixerGroup", group_);
}

float AudioSource::EffectivePitch() const {
  return pitch_ * (group_ ? group_->EffectivePitch() : 1.0f);
}

float AudioSource::EffectiveVolume() const {
  if (mute_) return 0.0f;
  return volume_ * (group_ ? group_->EffectiveGain() : 1.0f) * AudioOutput::Get().volume();
}

float AudioSource::time() const { return main_ ? static_cast<float>(main_->position) : 0.0f; }

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  // The handle is stored just in main_, so the device voice has to be stopped before main_ is
  // overwritten.
  if (main_) StopOnDevice(*main_);
  main_ = Voice{Shared(clip_), 0.0, 1.0f, 0};
  StartOnDevice(*main_, loop_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  oneShots_.push_back(Voice{std::move(clip), 0.0, std::max(volumeScale, 0.0f), 0});
  StartOnDevice(oneShots_.back(), false);
}

void AudioSource::Stop() {
  if (main_) StopOnDevice(*main_);
  main_.reset();
  for (Voice& voice : oneShots_) StopOnDevice(voice);
  oneShots_.clear();
}

void AudioSource::StartOnDevice(Voice& voice, bool loop) {
  // Starts from the voice's own position: 0 for a new voice, mid-clip when RestartOnDevice brings
  // back one that was already playing.
  voice.device = AudioOutput::Get().backend().Start(
      voice.clip, static_cast<float>(voice.position), loop, EffectiveVolume() * voice.volumeScale,
      EffectivePitch());
}

void AudioSource::StopOnDevice(Voice& voice) {
  if (voice.device) AudioOutput::Get().backend().Stop(voice.device);
  // Handle 0 means no device voice, so stopping the same voice twice reaches the backend once.
  voice.device = 0;
}

void AudioSource::Advance(double seconds) {
  // With 0.02 s, source pitch 1.5 and a group at 0.5, the step is 0.015 s. At pitch 0 a voice
  // stays where it is and still counts as playing.
  const double step = seconds * EffectivePitch();
  // True when the voice has played to its end (and is not looping).
  auto ended = [&](Voice& voice, bool loop) {
    const double length = voice.clip->length();
    voice.position += step;
    if (voice.position < length) return false;
    // Wrapping keeps the overshoot: 2.03 s into a 2 s clip becomes 0.03. An empty clip has length
    // 0, which fmod cannot divide by, so it ends even when looping.
    if (loop && length > 0.0) {
      voice.position = std::fmod(voice.position, length);
      return false;
    }
    StopOnDevice(voice);
    return true;
  };
  if (main_ && ended(*main_, loop_)) main_.reset();
  // The predicate advances each voice as well as testing it, which works because erase_if applies
  // it exactly once per element.
  std::erase_if(oneShots_, [&](Voice& voice) { return ended(voice, false); });
}

void AudioSource::SyncDevice() {
  AudioBackend& backend = AudioOutput::Get().backend();
  const float gain = EffectiveVolume();
  const float pitch = EffectivePitch();
  if (main_ && main_->device) backend.Update(main_->device, gain, pitch, loop_);
  for (const Voice& voice : oneShots_)
    if (voice.device) backend.Update(voice.device, gain * voice.volumeScale, pitch, false);
}

void AudioSource::RestartOnDevice() {
  // The old handles are overwritten without a Stop, since they belonged to the previous backend
  // and mean nothing to the new one.
  if (main_) StartOnDevice(*main_, loop_);
  for (Voice& voice : oneShots_) StartOnDevice(voice, false);
}

}  // namespace platform
