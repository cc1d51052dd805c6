// Audio: the sound output every AudioSource plays through.
//
// Models: one process-wide output with two backends that keep the same
// state. Playback state (which voices play, how far into their clips, at
// which gain and pitch) lives in the sources and moves on with the game
// clock's unscaled frame time at the start of each frame, so a clip played
// for its length stops "playing" in a headless run exactly as it would with
// a device. The device backend (OpenAL Soft) only mirrors that state to the
// speakers; the silent backend mirrors it nowhere.
// Use:
//   Audio::Open(AudioBackendKind::Auto);    // window runs: device, or silent
//   Audio::Open(AudioBackendKind::Silent);  // headless runs (also the default)
//   ... sources play (audio_source.h) ...
//   Audio::Close();                         // before exit: closes the device
// Until Open is called the output is silent, so tests and tools need nothing.
// Does NOT: position sounds in space, stream, mix in software, or follow the
// game's time scale (slow motion is heard only through mixer pitch).
#pragma once

#include <string_view>

namespace platform {

enum class AudioBackendKind {
  Auto,    ///< the device when one opens, otherwise silent
  Device,  ///< the device; falls back to silent (logged) when none opens
  Silent,  ///< no device, state only
};

class Audio {
 public:
  static void Open(AudioBackendKind kind = AudioBackendKind::Auto);
  /// Stops every device voice and returns to the silent backend.
  static void Close();
  static bool IsSilent();
  /// "OpenAL" or "silent".
  static std::string_view BackendName();
  /// Voices playing now in every source (main clips and one-shots).
  static int PlayingVoiceCount();
};

}  // namespace platform
