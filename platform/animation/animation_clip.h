// AnimationClip: keyframed moves of the transforms below an animator's
// object, read from a clip file (".anim", JSON) a designer writes by hand.
//
// Models: a length in seconds and, per child path ("ArmR/HandR", relative
// to the animator's object; "" is the object itself), curves of local
// position, rotation and scale. Values are offsets from the object's rest
// pose (its placement in the template): a position is added to the rest
// position (parent's axes), a rotation (Euler degrees, pitch x, yaw y,
// roll z, composed as in math/functions.h) turns after the rest rotation, a
// scale multiplies the rest scale. So [0, 0, 0] (scale [1, 1, 1]) is the
// rest pose, and moving an arm in the template never breaks its clips.
// File format (// and /* */ comments allowed):
//   { "length": 0.45,
//     "curves": {
//       "ArmR":       { "rotation": [[0, [0, 0, 0]], [0.1, [-30, 5, 0], "linear"], [0.45, [0, 0, 0]]] },
//       "ArmR/HandR": { "position": [[0, [0, 0, 0]], [0.2, [0, 0.05, 0]]], "scale": [...] } } }
// A key is [time, [x, y, z]] in time order, times from 0 to the length; a
// key may end with "linear": the stretch to the next key is then a straight
// line; otherwise keys join smoothly (Hermite curves whose tangents follow
// the neighbouring keys, flat at the first and last key). Before the first
// key and after the last one the end values hold. "length" defaults to the
// last key's time and must be above 0.
// Use: auto clip = AnimationClip::Parse(text, file); clip->Sample(track, t).
// Does not: loop by itself (the animator wraps the time), hold events,
// quaternion or per-axis keys, or animate anything but transforms.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/result.h"
#include "platform/math/curve.h"
#include "platform/math/types.h"

namespace platform {

class FieldReader;

class AnimationClip {
 public:
  enum class Channel { Position, Rotation, Scale };

  /// One channel of one path: three curves, x, y and z.
  struct Track {
    std::string path;
    Channel channel = Channel::Position;
    AnimationCurve x, y, z;
  };

  float length = 1.0f;  ///< seconds
  std::vector<Track> tracks;

  /// The track's value at `time` seconds (clamped to the keys).
  static Vec3 Sample(const Track& track, float time) {
    return {track.x.Evaluate(time), track.y.Evaluate(time), track.z.Evaluate(time)};
  }

  /// Reads a clip file's text; `file` names it in errors.
  static Result<std::shared_ptr<const AnimationClip>> Parse(std::string_view text, const std::string& file);
  /// Reads a clip from a JSON value at `pointer` (a clip written inside a
  /// controller file); errors stop `reader`.
  static std::shared_ptr<const AnimationClip> Read(FieldReader& reader, const nlohmann::json& json,
                                                  const std::string& pointer);
};

}  // namespace platform
