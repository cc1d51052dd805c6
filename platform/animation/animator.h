// Animator: plays a controller's keyframed clips on the transforms below its
// object, switching between the controller's states on its parameters.
//
// Models: named parameters (triggers, integers, floats, bools) that game code
// sets; a controller asset with states (a clip each, a speed that may be
// multiplied by a float parameter, looping or not) and transitions (from one
// state or from any state, on conditions over the parameters, optionally
// after the clip's end, with a cross-fade); clips of position, rotation and
// scale curves on child paths. A trigger stays set until a transition uses it
// or it is reset. Play(state) jumps to a state directly.
// Without a controller the parameters are kept and nothing moves.
// Does not: blend trees, layers, masks, root motion, events inside clips, or
// skinned deformation (clips move transforms).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {

class AnimatorController;

class Animator : public Component {
 public:
  /// The controller in use (tuning value).
  AssetRef<AnimatorController> runtimeAnimatorController;
  /// Multiplies every clip's playback speed.
  float speed = 1.0f;

  std::string_view TypeName() const override { return "Animator"; }
  void Reflect(FieldVisitor& v) override;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  /// Whether the trigger is set and not yet used.
  bool GetTrigger(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  /// Jumps to the state named `state` from its start.
  void Play(std::string_view state);
  /// The state being played; empty without a controller.
  const std::string& CurrentStateName() const { return currentState_; }

 private:
  std::map<std::string, float, std::less<>> numbers_;  // integers, floats and bools
  std::map<std::string, bool, std::less<>> triggers_;
  std::string currentState_;
};

}  // namespace platform
