/*
 * Reads a clip's JSON into tracks of three curves each, checking the shape of every value on the
 * way. Parse turns text into a document and runs Read under the reader's guard; Read walks paths
 * and channels and has ReadKeys turn each key list into values and slopes. The code after a check
 * relies on a failed one not returning, since it goes on to index or divide by what was checked.
 */
#include "platform/animation/animation_clip.h"

#include <nlohmann/json.hpp>

#include "platform/animation/animation_json.h"
#include "platform/assets/field_json.h"

namespace platform {
namespace {

using nlohmann::json;
using namespace animation_json;

// In the order of AnimationClip::Channel: Read casts the index into this array to the enum.
constexpr std::string_view kChannelNames[] = {"position", "rotation", "scale"};

// Slope of the smooth join at a key between neighbours a and b: the slope
// from a to b, but flat where the key is a peak, a dip or the end of a hold,
// so a curve never overshoots the values the designer keyed.
float SmoothTangent(float before, float at, float after, float span) {
  // Keys 0, 5, 3 give 5 * -2 = -10, a peak, so the slope is 0. Keys 0, 2, 3 over a span of 0.5 s
  // give 2 * 1 = 2, so the slope is (3 - 0) / 0.5 = 6.
  if ((at - before) * (after - at) <= 0.0f) return 0.0f;
  return (after - before) / span;
}

// Reads [[time, [x, y, z](, "linear")], ...] into the track's curves.
void ReadKeys(FieldReader& reader, const json& list, const std::string& pointer, AnimationClip::Track& track) {
  RequireList(reader, list, pointer, "a curve's keys");
  if (list.empty()) reader.Fail(pointer, "a curve needs at least one key");
  struct Key {
    float time;
    Vec3 value;
    bool linear;
  };
  std::vector<Key> keys;
  keys.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = FieldReader::Child(pointer, i);
    const json& k = list[i];
    if (!k.is_array() || k.size() < 2 || k.size() > 3)
      reader.Fail(at, fmt::format("expected a key as [time, [x, y, z]] or [time, [x, y, z], \"linear\"], got {}",
                                  FieldReader::Describe(k)));
    Key key{ReadNumber(reader, k[0], FieldReader::Child(at, 0), "a key's time", 0.0f), Vec3(0.0f), false};
    // Equal times are refused too, which keeps the time differences the slopes are divided by
    // above zero.
    if (!keys.empty() && !(key.time > keys.back().time))
      reader.Fail(FieldReader::Child(at, 0), fmt::format("key times must increase ({} follows {})", key.time, keys.back().time));
    reader.ReadValue(k[1], kFieldType<Vec3>, &key.value, FieldReader::Child(at, 1));
    if (k.size() == 3) {
      if (!k[2].is_string() || k[2].get_ref<const std::string&>() != "linear")
        reader.Fail(FieldReader::Child(at, 2), fmt::format("expected \"linear\", got {}", FieldReader::Describe(k[2])));
      key.linear = true;
    }
    keys.push_back(key);
  }

  // The file lists whole vectors per key while a track holds one curve per axis, so the keys are
  // split here; all three curves get the same times.
  AnimationCurve* curves[] = {&track.x, &track.y, &track.z};
  const std::size_t n = keys.size();
  for (int c = 0; c < 3; ++c) {
    std::vector<Keyframe>& out = curves[c]->keys;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const float v = keys[i].value[c];
      const float smooth = (i > 0 && i + 1 < n) ? SmoothTangent(keys[i - 1].value[c], v, keys[i + 1].value[c],
                                                                keys[i + 1].time - keys[i - 1].time)
                                                : 0.0f;
      float in = smooth, outSlope = smooth;
      // "linear" belongs to the key that starts a stretch, so the previous key's flag sets this
      // key's incoming slope and its own flag the outgoing one. With x keyed 0 at 0 s, -30 at 0.1
      // s (linear) and 0 at 0.45 s, the middle key comes in flat and leaves at 30 / 0.35, about
      // 85.7 per second; the last key comes in at that same slope.
      if (i > 0 && keys[i - 1].linear) in = (v - keys[i - 1].value[c]) / (keys[i].time - keys[i - 1].time);
      if (i + 1 < n && keys[i].linear) outSlope = (keys[i + 1].value[c] - v) / (keys[i + 1].time - keys[i].time);
      out[i] = Keyframe{keys[i].time, v, in, outSlope};
    }
  }
}

// A path of names joined by single slashes ("" for the animator's object).
void CheckPath(const FieldReader& reader, const std::string& path, const std::string& pointer) {
  if (path.empty()) return;
  if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
    reader.Fail(pointer, fmt::format("\"{}\" is not a path of names joined by single '/'", path));
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Read(FieldReader& reader, const json& document,
                                                        const std::string& pointer) {
  CheckObject(reader, document, pointer, {"length", "curves"}, "a clip");
  auto clip = std::make_shared<AnimationClip>();
  float lastKey = 0.0f;
  if (auto curves = document.find("curves"); curves != document.end()) {
    const std::string curvesAt = FieldReader::Child(pointer, "curves");
    RequireObject(reader, *curves, curvesAt, "the curves (paths to channels)");
    for (const auto& [path, channels] : curves->items()) {
      const std::string pathAt = FieldReader::Child(curvesAt, path);
      CheckPath(reader, path, pathAt);
      CheckObject(reader, channels, pathAt, {"position", "rotation", "scale"}, "a path's channels");
      for (int c = 0; c < 3; ++c) {
        auto keys = channels.find(std::string(kChannelNames[c]));
        if (keys == channels.end()) continue;
        Track track;
        track.path = path;
        track.channel = static_cast<Channel>(c);
        ReadKeys(reader, *keys, FieldReader::Child(pathAt, kChannelNames[c]), track);
        // The x curve speaks for the whole track, as y and z share its key times.
        lastKey = std::max(lastKey, track.x.Duration());
        clip->tracks.push_back(std::move(track));
      }
    }
  }
  // The curves are read before "length" because their last key is both the default and the lower
  // bound for it.
  clip->length = lastKey;
  if (auto length = document.find("length"); length != document.end()) {
    const std::string at = FieldReader::Child(pointer, "length");
    clip->length = ReadNumber(reader, *length, at, "the length", 0.0f);
    if (clip->length < lastKey)
      reader.Fail(at, fmt::format("the length {} s ends before the last key, at {} s", clip->length, lastKey));
  }
  // Reached, for example, when the only key is at time 0 and no length is given. Playback divides
  // by the length, so zero must not get through.
  if (!(clip->length > 0.0f))
    reader.Fail(pointer, "a clip needs a length above 0 (give \"length\" or keys after time 0)");
  return clip;
}

Result<std::shared_ptr<const AnimationClip>> AnimationClip::Parse(std::string_view text, const std::string& file) {
  auto document = ParseJson(text, file);
  if (!document) return document.error();
  FieldReader reader(file);
  std::shared_ptr<const AnimationClip> clip;
  // The guard turns a failure inside Read into a Status, so callers of Parse get an error result;
  // the empty pointer stands for the document's root.
  if (Status s = reader.Guard([&] { clip = Read(reader, *document, ""); }); !s) return s.error();
  return clip;
}

}  // namespace platform
