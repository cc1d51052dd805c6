// AudioListener: the ears of the scene, and the output's master controls.
//
// Models: a marker component put on the camera (there is one per scene), and
// the process-wide listener volume and pause that apply to every source.
// Sources are heard whether or not a listener exists: with no positioning
// there is nothing it would change.
// Use: camera.AddComponent<AudioListener>();
//      AudioListener::SetVolume(0.5f); AudioListener::SetPause(true);
// Does NOT: position or orient sounds. Volume and pause return to 1 and
// false on FrameLoop::ResetAll.
#pragma once

#include <string_view>

#include "platform/scene/component.h"

namespace platform {

class AudioListener final : public Component {
 public:
  std::string_view TypeName() const override { return "AudioListener"; }

  /// Linear gain of all output, clamped to [0, 1].
  static float volume();
  static void SetVolume(float volume);
  /// While paused no voice moves on and the device is silent.
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace platform
