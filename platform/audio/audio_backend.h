// Internal: what an audio output does with the voices the sources play.
// The sources own the playback state; a backend only mirrors it (see audio.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/ref.h"

namespace platform {

class AudioBackend {
 public:
  using Voice = std::uint32_t;  ///< 0: no device voice (none free, or silent)

  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;
  virtual bool IsSilent() const = 0;
  /// Starts `clip` at `offset` seconds; gain is linear, pitch a multiplier.
  virtual Voice Start(const std::shared_ptr<AudioClip>& clip, float offset, bool loop, float gain,
                      float pitch) = 0;
  virtual void Update(Voice voice, float gain, float pitch, bool loop) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void SetPaused(bool paused) = 0;
};

/// The OpenAL Soft device backend, or null when no device opens.
std::unique_ptr<AudioBackend> OpenDeviceBackend();

/// The backend that plays nowhere.
class SilentBackend final : public AudioBackend {
 public:
  std::string_view Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  Voice Start(const std::shared_ptr<AudioClip>&, float, bool, float, float) override { return 0; }
  void Update(Voice, float, float, bool) override {}
  void Stop(Voice) override {}
  void SetPaused(bool) override {}
};

class AudioSource;

/// The process-wide output: the backend in use, the enabled sources, and the
/// frame hooks that move playback on (start of frame) and send the frame's
/// gains and pitches to the device (render phase).
class AudioOutput {
 public:
  static AudioOutput& Get();
  AudioBackend& backend() { return *backend_; }
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  int PlayingVoiceCount() const;
  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }

 private:
  AudioOutput();
  void Advance();
  void Sync();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Ref<AudioSource>> sources_;
  bool paused_ = false;
  float volume_ = 1.0f;
};

}  // namespace platform
