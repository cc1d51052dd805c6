// AnimationItem: makes an object's material blink between its own colour and
// another one, until told to stop.
//
// When created it remembers the colour of `meshRenderer`'s material; from
// its start the material's colour runs to endColor and back, 0.5 s each way,
// linearly, without end. StopColorAnimation ends the blinking and puts the
// remembered colour back; disabling the component ends it where it is. The
// renderer gets its own copy of the material (other renderers keep theirs).
// Does not: start blinking again once stopped or re-enabled.
#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

namespace platform {
class MeshRenderer;
}

class AnimationItem : public platform::Component {
 public:
  /// The material's colour when created.
  platform::Color startColor{1.0f};
  /// The other end of the blink (tuning value).
  platform::Color endColor{1.0f};
  platform::Ref<platform::MeshRenderer> meshRenderer;

  /// Seconds of one way of the blink.
  static constexpr float kBlinkSeconds = 0.5f;

  std::string_view TypeName() const override { return "AnimationItem"; }
  void Reflect(platform::FieldVisitor& v) override;

  void StopColorAnimation();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override { colorTween_.Kill(); }

 private:
  platform::Tween colorTween_;
};
