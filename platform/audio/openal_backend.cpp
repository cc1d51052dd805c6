// The device backend: each playing voice is an OpenAL source with the clip's
// buffer attached. Buffers are made on a clip's first play and kept while
// the clip lives.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/log/log.h"

namespace platform {
namespace {

constexpr int kMaxSources = 32;

// A voice number names one play, not a source: slots are reused, and a number whose slot was
// stopped or reused finds nothing.
class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenAlBackend() override {
    // The order matters: a buffer cannot be deleted while a source uses it, and the context must
    // stop being current before it is destroyed and the device closed.
    for (Slot& slot : slots_) {
      alSourceStop(slot.source);
      alDeleteSources(1, &slot.source);
    }
    for (auto& [serial, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string_view Name() const override { return "OpenAL"; }
  bool IsSilent() const override { return false; }

  // Returns 0 when the clip is empty or no source can be had; otherwise the number that Update and
  // Stop take.
  Voice Start(const std::shared_ptr<AudioClip>& clip, float offset, bool loop, float gain,
              float pitch) override {
    Slot* slot = FreeSlot();
    if (!slot || clip->sampleCount() == 0) return 0;
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    slot->clip = clip;
    slot->voice = nextVoice_++;
    Apply(*slot, gain, pitch, loop);
    alSourcef(slot->source, AL_SEC_OFFSET, offset);
    alSourcePlay(slot->source);
    return slot->voice;
  }

  void Update(Voice voice, float gain, float pitch, bool loop) override {
    if (Slot* slot = Find(voice)) Apply(*slot, gain, pitch, loop);
  }

  void Stop(Voice voice) override {
    Slot* slot = Find(voice);
    if (!slot) return;
    alSourceStop(slot->source);
    // Detaching lets BufferFor delete the buffer once the clip is gone, as an attached buffer
    // cannot be deleted.
    alSourcei(slot->source, AL_BUFFER, 0);
    slot->voice = 0;
    slot->clip.reset();
  }

  void SetPaused(bool paused) override {
    if (paused) alcSuspendContext(context_);
    else alcProcessContext(context_);
  }

 private:
  // Holding the clip here keeps its weak entry in buffers_ from expiring, so BufferFor does not
  // delete a buffer in use.
  struct Slot {
    ALuint source = 0;
    Voice voice = 0;  // 0: free
    std::shared_ptr<AudioClip> clip;
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };

  static void Apply(const Slot& slot, float gain, float pitch, bool loop) {
    alSourcef(slot.source, AL_GAIN, gain);
    // The device cannot hold a voice at zero pitch; the state still can.
    alSourcef(slot.source, AL_PITCH, std::max(pitch, 0.01f));
    alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  Slot* Find(Voice voice) {
    // 0 marks free slots, so a search for it would return one of them.
    if (voice == 0) return nullptr;
    for (Slot& slot : slots_)
      if (slot.voice == voice) return &slot;
    return nullptr;
  }

  // Takes a free slot before making a new source. The pointer holds only until the next push_back,
  // which may move the slots.
  Slot* FreeSlot() {
    for (Slot& slot : slots_)
      if (slot.voice == 0) return &slot;
    if (static_cast<int>(slots_.size()) >= kMaxSources) return nullptr;
    Slot slot;
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    alGenSources(1, &slot.source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);  // no positioning
    slots_.push_back(slot);
    return &slots_.back();
  }

  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    // Drop buffers of clips that no longer exist (no voice holds them).
    std::erase_if(buffers_, [](auto& entry) {
      if (!entry.second.clip.expired()) return false;
      alDeleteBuffers(1, &entry.second.id);
      return true;
    });
    auto it = buffers_.find(clip->Serial());
    if (it != buffers_.end()) return it->second.id;
    Buffer buffer{clip, 0};
    alGenBuffers(1, &buffer.id);
    // alBufferData copies the samples, so this vector may go once it returns. The size is passed
    // in bytes, two per sample.
    const std::vector<std::int16_t> pcm = ToPcm16(*clip);
    alBufferData(buffer.id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                 clip->frequency());
    buffers_.emplace(clip->Serial(), buffer);
    return buffer.id;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Slot> slots_;
  std::map<std::uint64_t, Buffer> buffers_;
  Voice nextVoice_ = 1;
};

}  // namespace

// Null when the default device does not open or the context fails; whatever was opened is released
// first. The context is made current here because the backend's al calls act on the current one.
std::unique_ptr<AudioBackend> OpenDeviceBackend() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  log::Info("Audio device: {}", name ? name : "(unnamed)");
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform
