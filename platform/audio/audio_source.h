// AudioSource: a component that plays clips.
//
// Models: one main clip (Play restarts it, Stop ends it, optionally looping)
// plus any number of overlapping one-shots (PlayOneShot), all at the source's
// pitch and volume and through its mixer group. Playback moves on with the
// unscaled frame time times the effective pitch (source × mixer groups), at
// the start of each frame; a clip that is not looping ends when it has played
// its length, and isPlaying() then reads false. Changing pitch, volume, mute
// or the mixer affects voices already playing, from the next frame on.
// Use:
//   auto& source = object.AddComponent<AudioSource>();
//   source.SetClip(clip); source.SetLoop(true); source.Play();
//   source.PlayOneShot(hit, 0.7f);        // overlaps, ends by itself
//   source.SetOutputAudioMixerGroup(mixer->FindGroup("Sounds"));
// Stored fields: "clip" (a clip asset: "Effects/<key>" or "Music/<key>" of
// ClipRegistry), "volume", "pitch", "loop", "playOnAwake", "mute",
// "outputAudioMixerGroup" (a group of ClipRegistry's mixer by name: "Music").
// A source plays only while it is active and enabled: Play on an inactive
// source does nothing, and disabling or deactivating it stops everything.
// Does NOT: position sounds in space (all sounds are heard flat), fade by
// itself, or pause (use AudioListener::SetPause for the whole output).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  std::string_view TypeName() const override { return "AudioSource"; }

  std::shared_ptr<AudioClip> clip() const { return Shared(clip_); }
  /// A different clip stops the main clip (one-shots go on).
  void SetClip(std::shared_ptr<AudioClip> clip);
  void SetClip(AssetRef<AudioClip> clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// Multiplier, clamped at 0; 1 plays at the recorded speed.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  /// Linear, clamped to [0, 1].
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  /// Plays the clip when the source becomes active and enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup() const { return Shared(group_); }
  /// Null: straight to the output.
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

  /// Starts the clip from the beginning (again, if it was playing).
  void Play();
  /// Plays `clip` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  /// Ends the main clip and every one-shot.
  void Stop();

  /// The main clip or a one-shot is playing.
  bool isPlaying() const { return main_.has_value() || !oneShots_.empty(); }
  /// Seconds into the main clip (0 when it is not playing).
  float time() const;
  /// One-shots playing now.
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
  /// Pitch after the mixer groups: the rate at which playback moves on.
  float EffectivePitch() const;
  /// Gain after mute, the mixer groups' decibels and the listener volume.
  float EffectiveVolume() const;

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioOutput;
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;  // seconds into the clip
    float volumeScale = 1.0f;
    AudioBackend::Voice device = 0;
  };

  void StartOnDevice(Voice& voice, bool loop);
  void StopOnDevice(Voice& voice);
  /// Moves playback on by `seconds` of output time; ends finished voices.
  void Advance(double seconds);
  /// Sends gain, pitch and looping to the device voices.
  void SyncDevice();
  /// Starts every voice again on a newly opened backend.
  void RestartOnDevice();

  // Clips and groups are held as assets so templates can name them; both
  // are made as mutable objects by ClipRegistry, so handing them back
  // without const is sound.
  template <typename T>
  static std::shared_ptr<T> Shared(const AssetRef<T>& ref) {
    return std::const_pointer_cast<T>(ref.shared());
  }

  AssetRef<AudioClip> clip_;
  AssetRef<AudioMixerGroup> group_;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
};

}  // namespace platform
