// AnimatorController: the state machine an Animator plays, read from a
// controller file (".controller", JSON) a designer writes by hand.
//
// Models: named parameters with defaults (triggers, integers, floats,
// bools); states, each playing one clip (a clip file's resource path, or a
// clip written in place) at a speed, optionally multiplied by a float
// parameter, looping or holding its last pose; transitions from one state or
// from any state ("*") to another, taken when all their conditions hold and,
// if given, once the state has played `exitTime` of its clip (a fraction:
// 1 is the clip's end; in a looping state, that point of every loop), with a
// cross-fade of `fade` seconds. Transitions are tried each frame, the
// any-state ones first, then the playing state's, in file order; the first
// that passes is taken. An any-state transition into the state already
// playing restarts it only when one of its conditions is a trigger.
// File format (// and /* */ comments allowed):
//   { "parameters": [ {"trigger": "throw"}, {"int": "Movement", "default": 0},
//                     {"float": "Run speed", "default": 1}, {"bool": "Armed", "default": false} ],
//     "defaultState": "Stand",                      // default: the first state
//     "states": [ {"name": "Stand", "clip": "Fighter/Animations/Stand", "loop": true},
//                 {"name": "Run", "clip": "...", "loop": true, "speed": 1, "speedParameter": "Run speed"} ],
//     "transitions": [
//       {"from": "*", "to": "Throw", "when": [{"trigger": "throw"}], "fade": 0.03},
//       {"from": "Stand", "to": "Run", "when": [{"int": "Movement", "equals": 2}], "fade": 0.2},
//       {"from": "Throw", "to": "Stand", "exitTime": 1, "fade": 0.1} ] }
// Conditions: {"trigger": P}; {"int": P, "equals"|"greater"|"less": N};
// {"float": P, "greater"|"less": X}; {"bool": P, "is": true|false}. Each
// names a declared parameter of that type. A transition needs a condition
// or an exit time. Every state name, parameter name and clip is checked at
// load; a fault is one error naming the file and the JSON pointer.
// The clips' paths are gathered into bindings: one per path, with the
// channels some clip moves, so an animator resolves each path once.
// Use: auto c = Resources::Load<AnimatorController>("Fighter/Hands");
// Does not: blend trees, layers, sub-state machines, or transition
// interruption settings (a transition taken during a fade starts a new fade
// from the pose on screen).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/assets/result.h"

namespace platform {

class AnimatorController {
 public:
  enum class ParameterType { Trigger, Int, Float, Bool };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0.0f;  ///< ints and bools (0 or 1) as floats
  };

  /// One path that some clip moves, and which channels.
  struct Binding {
    std::string path;
    bool channels[3] = {false, false, false};  ///< by AnimationClip::Channel
  };

  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::string speedParameter;  ///< a float parameter multiplying speed; empty: none
    bool loop = false;
    std::vector<int> trackBindings;  ///< binding index of each of the clip's tracks
  };

  struct Condition {
    enum class Test { Trigger, Equals, Greater, Less, IsTrue, IsFalse };
    std::string parameter;
    ParameterType type = ParameterType::Trigger;
    Test test = Test::Trigger;
    float value = 0.0f;
  };

  struct Transition {
    int from = -1;  ///< state index; -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;  ///< fraction of the clip
    float fade = 0.0f;      ///< seconds
    bool usesTrigger = false;
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<Binding> bindings;
  int defaultState = 0;

  /// Index of the state named `name`, or -1.
  int FindState(std::string_view name) const;

  /// Reads a controller file's text; `file` names it in errors. Clips given
  /// by path load through Resources.
  static Result<std::shared_ptr<const AnimatorController>> Parse(std::string_view text, const std::string& file);
};

}  // namespace platform
