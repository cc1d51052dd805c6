// Animator: plays a controller's keyframed clips on the transforms below its
// object, switching between the controller's states on its parameters.
//
// Models: named parameters (triggers, integers, floats, bools) that game code
// sets; a controller asset (animator_controller.h) with states (a clip each,
// a speed that may be multiplied by a float parameter, looping or not) and
// transitions (from one state or from any state, on conditions over the
// parameters, optionally after the clip's end, with a cross-fade); clips
// (animation_clip.h) of position, rotation and scale curves on child paths.
// A trigger stays set until a transition uses it or it is reset. Play(state)
// jumps to a state directly, without a fade.
// Each frame (OnUpdate) the playing state advances by the scaled frame time
// times `speed` times the state's speed; then the first transition that
// passes is taken; then the pose is sampled and written to the transforms'
// local position, rotation and scale (only the channels some clip of the
// controller moves). A cross-fade blends from the pose on screen when the
// transition was taken to the new state's pose over the fade's seconds.
// Paths are resolved to transform handles when the controller is bound and
// again only when the scene's hierarchy changes; a path that names nothing
// is skipped. Clip values are offsets from each transform's rest pose: its
// local placement when the animator first reached it.
// Setting another controller rebinds at the next update (or Play): the
// transforms the old one moved go back to rest, parameters the game already
// set keep their values, new ones take the controller's defaults, and the
// default state plays.
// Without a controller the parameters are kept and nothing moves.
// Does not: blend trees, layers, masks, root motion, events inside clips, or
// skinned deformation (clips move transforms).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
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
  const std::string& CurrentStateName() const;
  /// How far the playing state is through its clip: 0 at the start, 1 at
  /// its end (a looping state goes on counting: 2.5 is half-way through
  /// the third loop). 0 without a controller.
  float NormalizedTime() const;
  /// True while a cross-fade is blending into the playing state.
  bool IsInTransition() const { return fadeLength_ > 0.0f; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  struct Local {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
    Vec3 scale{1.0f};
  };
  struct Target {
    Ref<Transform> transform;
    int rest = -1;  ///< index in rests_
  };
  struct Rest {
    ObjectId id;
    Local pose;
  };

  /// Binds to runtimeAnimatorController if it changed; false without one.
  bool EnsureBound();
  void Resolve();
  float StateSpeed() const;
  bool ExitReached(float exitTime) const;
  void TakeTransition();
  void SamplePose();
  void WritePose() const;

  std::map<std::string, float, std::less<>> numbers_;  // integers, floats and bools
  std::map<std::string, bool, std::less<>> triggers_;

  std::shared_ptr<const AnimatorController> bound_;
  int state_ = -1;
  float stateTime_ = 0.0f;     ///< seconds into the state's clip
  float previousTime_ = 0.0f;  ///< stateTime_ before this frame's advance
  float fadeTime_ = 0.0f;      ///< seconds into the cross-fade
  float fadeLength_ = 0.0f;    ///< seconds; 0: no cross-fade
  std::uint64_t resolvedVersion_ = 0;
  std::vector<Target> targets_;  ///< one per controller binding
  std::vector<Rest> rests_;      ///< rest poses of every transform reached so far
  std::vector<Local> pose_;      ///< the pose written last, per binding
  std::vector<Local> from_;      ///< the pose a cross-fade starts from
};

}  // namespace platform
