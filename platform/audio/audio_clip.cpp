/*
 * Holds mono samples that may be rendered late, measures them and writes them out as 16-bit PCM.
 * Both kinds of clip look the same to readers: samples() runs a pending render on the first call
 * and keeps the result, and Rms, Peak, ToPcm16 and WriteWav read through it. length() needs just
 * the count, so asking for it does not start a render.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/log/log.h"

namespace platform {
namespace {
std::uint64_t nextSerial = 1;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(1, sampleRate)),
      serial_(nextSerial++) {}

AudioClip::AudioClip(std::string name, std::function<std::vector<float>()> render, int sampleCount, int sampleRate)
    : name_(std::move(name)), render_(std::move(render)), pendingCount_(std::max(0, sampleCount)),
      sampleRate_(std::max(1, sampleRate)), serial_(nextSerial++) {}

const std::vector<float>& AudioClip::samples() const {
  if (render_) {
    samples_ = render_();
    // Cuts or pads with silence to the promised count, so sampleCount() and length() give the same
    // answer before and after rendering.
    samples_.resize(static_cast<std::size_t>(pendingCount_), 0.0f);
    // An empty callback marks the clip as rendered: sampleCount() then reads the real vector
    // instead of pendingCount_.
    render_ = nullptr;
  }
  return samples_;
}

float AudioClip::length() const {
  // The constructors keep the rate at 1 or more, so this cannot divide by zero; 22050 samples at
  // 44100 give 0.5.
  return static_cast<float>(static_cast<double>(sampleCount()) / sampleRate_);
}

float AudioClip::Rms() const {
  const std::vector<float>& all = samples();
  if (all.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : all) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(all.size())));
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::vector<std::int16_t> ToPcm16(const AudioClip& clip) {
  std::vector<std::int16_t> out;
  out.reserve(clip.samples().size());
  // Clamping comes before scaling so that loud samples do not wrap: 1.5 becomes 32767, and -1
  // becomes -32767.
  for (float s : clip.samples())
    out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
  return out;
}

bool WriteWav(const AudioClip& clip, const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    log::Error("Cannot write sound file {}", path);
    return false;
  }
  auto u32 = [&](std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, file.get());
  };
  auto u16 = [&](std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, file.get());
  };
  const auto rate = static_cast<std::uint32_t>(clip.frequency());
  const auto bytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  std::fwrite("RIFF", 1, 4, file.get());
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data header make 36. Three samples give 36 + 6 = 42.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, file.get());
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, file.get());
  u32(bytes);
  for (std::int16_t s : ToPcm16(clip)) u16(static_cast<std::uint16_t>(s));
  if (std::ferror(file.get())) {
    log::Error("Cannot write sound file {}", path);
    return false;
  }
  return true;
}

}  // namespace platform
