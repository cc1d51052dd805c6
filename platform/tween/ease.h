// Eases: the standard easing curves, mapping normalised time to progress.
//
// Models: the usual families (Sine, Quad, Cubic, Quart, Quint, Expo, Circ,
// Back, Elastic, Bounce), each as In, Out and InOut, plus Linear. A tween may
// use a designer-set AnimationCurve instead (see Tween::SetEase).
// Use: float k = EaseValue(Ease::OutBack, t);  // t in [0, 1]
//      EaseValue(Ease::OutElastic, t, 1.0f /*amplitude*/, 0.3f /*period*/).
// The parameter `overshootOrAmplitude` is the overshoot of the Back eases
// (default 1.70158, about 10 % past the end) and the amplitude of the Elastic
// eases (default 1; values below 1 count as 1). `period` is the Elastic period
// in normalised time (0 or less: 0.3, and 0.45 for InOutElastic). Both are
// ignored by the other eases.
// Does not: clamp t (values outside [0, 1] extrapolate the formula), or offer
// the flash eases.
#pragma once

#include <string_view>

namespace platform {

enum class Ease : unsigned char {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Count
};

inline constexpr float kDefaultOvershoot = 1.70158f;

/// The parameter an ease uses when none is given: the Back overshoot, or 1 as
/// the Elastic amplitude.
float DefaultEaseParameter(Ease ease);

/// Progress at normalised time t: 0 at t = 0 and 1 at t = 1 for every ease.
float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period = 0.0f);
inline float EaseValue(Ease ease, float t) { return EaseValue(ease, t, DefaultEaseParameter(ease)); }

/// The ease's name as written here ("OutBack"); "Linear" for out-of-range values.
std::string_view EaseName(Ease ease);
/// Looks an ease up by its name; false (and `out` untouched) when unknown.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace platform
