// AudioClip: a sound held in memory, ready to play.
//
// Models: mono PCM samples as floats in [-1, 1] at a sample rate, with a name
// (the clip key it was made for). Clips are shared assets, not scene objects:
// hold them by std::shared_ptr; a source keeps its clip alive while it plays.
// Use: auto clip = std::make_shared<AudioClip>("beep", samples, 44100);
//      clip->length();  // seconds
//      WriteWav(*clip, "beep.wav");  // for listening to synthesised clips
// Does NOT: stream from disk, decode compressed formats, or hold more than
// one channel (effects and music are mono; nothing here is positioned).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);
  /// A clip whose samples are made by `render` when first read (a synthesised
  /// effect costs nothing until something plays or measures it).
  /// `sampleCount` is what `render` will return, so the clip's length is known
  /// before it is rendered.
  AudioClip(std::string name, std::function<std::vector<float>()> render, int sampleCount, int sampleRate);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const;
  /// Samples per second.
  int frequency() const { return sampleRate_; }
  int sampleCount() const { return render_ ? pendingCount_ : static_cast<int>(samples_.size()); }
  /// Seconds.
  float length() const;
  /// Root mean square and peak of the samples (0 for an empty clip).
  float Rms() const;
  float Peak() const;
  /// Unique per clip for the life of the process (device buffers key on it).
  std::uint64_t Serial() const { return serial_; }

 private:
  std::string name_;
  mutable std::function<std::vector<float>()> render_;  ///< empty once rendered
  mutable std::vector<float> samples_;
  int pendingCount_ = 0;  ///< the sample count promised while not rendered
  int sampleRate_;
  std::uint64_t serial_;
};

/// The samples as signed 16-bit values (device buffers and WAV files).
std::vector<std::int16_t> ToPcm16(const AudioClip& clip);

/// Writes the clip as a 16-bit mono WAV file. False (and a logged error) when
/// the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace platform
