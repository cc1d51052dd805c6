#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace platform {

AudioOutput& AudioOutput::Get() {
  // Never destroyed: sources may still stop their voices while the process
  // tears down scenes after main returns.
  static AudioOutput* output = new AudioOutput;
  return *output;
}

AudioOutput::AudioOutput() : backend_(std::make_unique<SilentBackend>()) {
  // Playback moves on before the frame's game code runs, so a clip played in
  // one frame is one frame's time in at the next.
  FrameLoop::AddHook(FramePhase::Input, [this] { Advance(); }, 100);
  FrameLoop::AddHook(FramePhase::Render, [this] { Sync(); });
  FrameLoop::AddResetHook([this] {
    SetPaused(false);
    volume_ = 1.0f;
  });
}

void AudioOutput::UseBackend(std::unique_ptr<AudioBackend> backend) {
  // The old backend's voices end with it.
  backend_ = std::move(backend);
  for (const Ref<AudioSource>& source : sources_)
    if (source) source->RestartOnDevice();
  backend_->SetPaused(paused_);
}

void AudioOutput::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), Ref<AudioSource>(source)) == sources_.end())
    sources_.emplace_back(source);
}

void AudioOutput::Unregister(AudioSource& source) {
  std::erase(sources_, Ref<AudioSource>(source));
}

int AudioOutput::PlayingVoiceCount() const {
  int count = 0;
  for (const Ref<AudioSource>& source : sources_)
    if (source) count += (source->main_ ? 1 : 0) + source->oneShotCount();
  return count;
}

void AudioOutput::SetPaused(bool paused) {
  paused_ = paused;
  backend_->SetPaused(paused);
}

void AudioOutput::Advance() {
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  if (paused_) return;
  const double seconds = Time::unscaledDeltaTime();
  // Index walk: a source never registers another here, but stay safe.
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (AudioSource* source = sources_[i].Get()) source->Advance(seconds);
}

void AudioOutput::Sync() {
  if (backend_->IsSilent()) return;
  for (const Ref<AudioSource>& source : sources_)
    if (source) source->SyncDevice();
}

void Audio::Open(AudioBackendKind kind) {
  std::unique_ptr<AudioBackend> backend;
  if (kind != AudioBackendKind::Silent) {
    backend = OpenDeviceBackend();
    if (!backend) log::Info("No audio device opened; sounds are silent");
  }
  if (!backend) backend = std::make_unique<SilentBackend>();
  AudioOutput::Get().UseBackend(std::move(backend));
}

void Audio::Close() { AudioOutput::Get().UseBackend(std::make_unique<SilentBackend>()); }
bool Audio::IsSilent() { return AudioOutput::Get().backend().IsSilent(); }
std::string_view Audio::BackendName() { return AudioOutput::Get().backend().Name(); }
int Audio::PlayingVoiceCount() { return AudioOutput::Get().PlayingVoiceCount(); }

float AudioListener::volume() { return AudioOutput::Get().volume(); }
void AudioListener::SetVolume(float volume) { AudioOutput::Get().SetVolume(std::clamp(volume, 0.0f, 1.0f)); }
bool AudioListener::pause() { return AudioOutput::Get().paused(); }
void AudioListener::SetPause(bool paused) { AudioOutput::Get().SetPaused(paused); }

}  // namespace platform
