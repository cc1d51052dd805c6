/*
 * Runs a controller's states and writes the resulting pose to the transforms below the object.
 * Each update binds the current controller, looks up its paths, advances the time, takes at most
 * one transition, samples the clip on top of the rest poses, blends a running fade and writes the
 * result. targets_, pose_ and from_ run parallel to the bound controller's bindings. Parameters
 * are kept by name apart from the binding, so they can be set before a controller is bound and
 * outlive a change of controller.
 */
#include "platform/animation/animator.h"

#include <cmath>
#include <limits>

#include "platform/animation/animator_controller.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace platform {
namespace {

using Condition = AnimatorController::Condition;
using Type = AnimatorController::ParameterType;

bool Holds(const Animator& a, const Condition& c) {
  switch (c.test) {
    case Condition::Test::Trigger: return a.GetTrigger(c.parameter);
    case Condition::Test::Equals: return a.GetInteger(c.parameter) == static_cast<int>(c.value);
    case Condition::Test::Greater:
      // Int parameters are compared as whole numbers on both sides, others as floats.
      return c.type == Type::Int ? a.GetInteger(c.parameter) > static_cast<int>(c.value) : a.GetFloat(c.parameter) > c.value;
    case Condition::Test::Less:
      return c.type == Type::Int ? a.GetInteger(c.parameter) < static_cast<int>(c.value) : a.GetFloat(c.parameter) < c.value;
    case Condition::Test::IsTrue: return a.GetBool(c.parameter);
    case Condition::Test::IsFalse: return !a.GetBool(c.parameter);
  }
  return false;
}

}  // namespace

void Animator::Reflect(FieldVisitor& v) {
  Field(v, "runtimeAnimatorController", runtimeAnimatorController);
  Field(v, "speed", speed);
}

// --- parameters --------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = true;
  else triggers_.emplace(std::string(name), true);
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}
// Integers, floats and booleans share numbers_ as floats, so one name has one value whichever
// setter wrote it. Whole numbers beyond 2^24 (16777216) may be rounded.
void Animator::SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
void Animator::SetFloat(std::string_view name, float value) {
  if (auto it = numbers_.find(name); it != numbers_.end()) it->second = value;
  else numbers_.emplace(std::string(name), value);
}
void Animator::SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }

bool Animator::GetTrigger(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}
int Animator::GetInteger(std::string_view name) const {
  // Truncated, and saturated: a float set under an integer's name may be out of range.
  const float v = GetFloat(name);
  // Only NaN differs from itself. The bounds that follow matter because casting a float outside
  // int's range is undefined: 3e9 gives 2147483647 instead.
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
float Animator::GetFloat(std::string_view name) const {
  if (auto it = numbers_.find(name); it != numbers_.end()) return it->second;
  // Not set yet, and the controller not bound yet: its default.
  if (const AnimatorController* c = runtimeAnimatorController.get())
    for (const auto& p : c->parameters)
      if (p.name == name) return p.defaultValue;
  return 0.0f;
}
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

// --- states --------------------------------------------------------------------

void Animator::Play(std::string_view state) {
  if (!EnsureBound()) return;
  const int index = bound_->FindState(state);
  if (index < 0) {
    log::Error("Animator on \"{}\": the controller \"{}\" has no state \"{}\"", sceneObject().name(),
               runtimeAnimatorController.path(), state);
    return;
  }
  // Playing the state that already runs restarts it, and a fade in progress is cut off. The new
  // pose reaches the transforms on the next update.
  state_ = index;
  stateTime_ = previousTime_ = 0.0f;
  fadeLength_ = fadeTime_ = 0.0f;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  const AnimatorController* c = runtimeAnimatorController.get();
  if (!c) return kNone;
  // state_ is an index into the bound controller; when another has been assigned but not bound
  // yet, its default state is the one about to play.
  return c->states[c == bound_.get() ? state_ : c->defaultState].name;
}

float Animator::NormalizedTime() const {
  if (!bound_ || bound_.get() != runtimeAnimatorController.get()) return 0.0f;
  // Not wrapped or clamped: 2.25 means a quarter into the third loop.
  return stateTime_ / bound_->states[state_].clip->length;
}

// --- the frame -------------------------------------------------------------------

void Animator::OnCreate() { EnsureBound(); }

void Animator::OnUpdate() {
  if (!EnsureBound()) return;
  Resolve();
  const float dt = Time::deltaTime() * speed;
  previousTime_ = stateTime_;
  // With a negative speed the time stops at the clip's start.
  stateTime_ = std::max(0.0f, stateTime_ + dt * StateSpeed());
  TakeTransition();
  SamplePose();
  if (fadeLength_ > 0.0f) {
    // The fade follows the animator's speed but not the state's. It also advances in the frame
    // that took the transition: with a fade of 0.2 s and steps of 0.05 s, the weights are about
    // 0.25, 0.5, 0.75 and 1. from_ is a frozen pose; the state left behind does not play on.
    fadeTime_ += dt;
    const float w = Clamp01(fadeTime_ / fadeLength_);
    for (std::size_t i = 0; i < pose_.size(); ++i) {
      pose_[i].position = glm::mix(from_[i].position, pose_[i].position, w);
      pose_[i].rotation = Slerp(from_[i].rotation, pose_[i].rotation, w);
      pose_[i].scale = glm::mix(from_[i].scale, pose_[i].scale, w);
    }
    if (w >= 1.0f) fadeLength_ = fadeTime_ = 0.0f;
  }
  WritePose();
}

bool Animator::EnsureBound() {
  const std::shared_ptr<const AnimatorController> wanted = runtimeAnimatorController.shared();
  if (wanted == bound_) return bound_ != nullptr;
  // The transforms the old controller moved go back to rest.
  for (std::size_t i = 0; i < targets_.size(); ++i) pose_[i] = targets_[i].rest >= 0 ? rests_[targets_[i].rest].pose : Local{};
  // Must come before bound_ and targets_ change, since it writes through the old controller's
  // bindings. rests_ is not cleared, so a transform the next controller also moves keeps its first
  // rest pose.
  WritePose();

  bound_ = wanted;
  targets_.clear();
  pose_.clear();
  resolvedVersion_ = 0;
  fadeLength_ = fadeTime_ = 0.0f;
  stateTime_ = previousTime_ = 0.0f;
  if (!bound_) {
    state_ = -1;
    return false;
  }
  // try_emplace leaves values set earlier by the game in place. Triggers need no entry, as an
  // unknown one reads as not set.
  for (const auto& p : bound_->parameters)
    if (p.type != Type::Trigger) numbers_.try_emplace(p.name, p.defaultValue);
  state_ = bound_->defaultState;
  targets_.resize(bound_->bindings.size());
  pose_.resize(targets_.size());
  from_.resize(targets_.size());
  return true;
}

void Animator::Resolve() {
  const std::uint64_t version = sceneObject().scene().hierarchyVersion();
  // Paths are searched again only after the scene's hierarchy has changed.
  if (version == resolvedVersion_) return;
  resolvedVersion_ = version;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    Transform* t = transform().Find(bound_->bindings[i].path);
    Target& target = targets_[i];
    // Nothing to do when the same transform is found again, or when there is still none. A target
    // that has a rest index but no transform any more goes on, to have that index cleared.
    if (t == target.transform.Get() && (t || target.rest < 0)) continue;
    target.transform = t;
    target.rest = -1;
    if (!t) continue;
    // A transform reached before keeps the rest pose it had then.
    for (std::size_t r = 0; r < rests_.size() && target.rest < 0; ++r)
      if (rests_[r].id == t->Id()) target.rest = static_cast<int>(r);
    if (target.rest < 0) {
      target.rest = static_cast<int>(rests_.size());
      // The placement at first sight becomes the rest pose, so this has to happen before the
      // animator writes to the transform.
      rests_.push_back({t->Id(), {t->localPosition(), t->localRotation(), t->localScale()}});
    }
    pose_[i] = rests_[target.rest].pose;
  }
}

float Animator::StateSpeed() const {
  const AnimatorController::State& s = bound_->states[state_];
  return s.speedParameter.empty() ? s.speed : s.speed * GetFloat(s.speedParameter);
}

bool Animator::ExitReached(float exitTime) const {
  const AnimatorController::State& s = bound_->states[state_];
  // The time runs on past the clip's end, so a state that does not loop can reach an exit time
  // above 1.
  const float now = stateTime_ / s.clip->length;
  if (!s.loop) return now >= exitTime;
  // In a loop, the moment that fraction of some loop goes by.
  const float before = previousTime_ / s.clip->length;
  // With exit time 0.75, going from 1.7 to 1.8 loops raises the floor from 0 to 1 and passes; 1.8
  // to 1.9 stays at 1 and does not. The first test keeps an exit time such as 1.5 from passing at
  // 0.5.
  return now >= exitTime && std::floor(now - exitTime) > std::floor(before - exitTime);
}

void Animator::TakeTransition() {
  // The any-state transitions first, then the playing state's.
  for (int pass = 0; pass < 2; ++pass) {
    // -1 marks a transition that may start from any state.
    const int from = pass == 0 ? -1 : state_;
    for (const auto& t : bound_->transitions) {
      if (t.from != from) continue;
      // Without this, a condition that stays true would restart the current state every frame; a
      // trigger is used up, so it may restart it.
      if (from < 0 && t.to == state_ && !t.usesTrigger) continue;
      if (t.hasExitTime && !ExitReached(t.exitTime)) continue;
      bool pass_ = true;
      for (const auto& c : t.conditions) pass_ = pass_ && Holds(*this, c);
      if (!pass_) continue;
      // Triggers are cleared only once the whole transition is taken; one that fails on another
      // condition leaves them set for later.
      for (const auto& c : t.conditions)
        if (c.type == Type::Trigger) ResetTrigger(c.parameter);
      state_ = t.to;
      stateTime_ = previousTime_ = 0.0f;
      fadeTime_ = 0.0f;
      fadeLength_ = t.fade;
      // pose_ still holds the last pose shown, so a transition that interrupts a fade starts from
      // the blended pose without a jump.
      if (t.fade > 0.0f) from_ = pose_;
      return;
    }
  }
}

void Animator::SamplePose() {
  const AnimatorController::State& s = bound_->states[state_];
  const AnimationClip& clip = *s.clip;
  // For a clip of 0.45 s at 1.0 s, a loop samples 0.1 s, while a state that does not loop holds
  // the end at 0.45 s.
  const float time = s.loop ? Repeat(stateTime_, clip.length) : std::min(stateTime_, clip.length);
  // Starting from rest each frame keeps the offsets from piling up, and returns bindings this clip
  // has no track for to their rest pose.
  for (std::size_t i = 0; i < targets_.size(); ++i) pose_[i] = targets_[i].rest >= 0 ? rests_[targets_[i].rest].pose : Local{};
  for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
    const AnimationClip::Track& track = clip.tracks[k];
    Local& out = pose_[s.trackBindings[k]];
    const Vec3 v = AnimationClip::Sample(track, time);
    switch (track.channel) {
      case AnimationClip::Channel::Position: out.position += v; break;
      // Multiplying on the right turns about the axes of the rest rotation, and later rotation
      // tracks on the same binding build on it.
      case AnimationClip::Channel::Rotation: out.rotation = out.rotation * QuatFromEuler(v); break;
      case AnimationClip::Channel::Scale: out.scale *= v; break;
    }
  }
}

void Animator::WritePose() const {
  if (!bound_) return;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    Transform* t = targets_[i].transform.Get();
    if (!t) continue;
    // Channels not flagged in the binding are left alone, so other code can move them.
    const bool* channels = bound_->bindings[i].channels;
    if (channels[0]) t->SetLocalPosition(pose_[i].position);
    if (channels[1]) t->SetLocalRotation(pose_[i].rotation);
    if (channels[2]) t->SetLocalScale(pose_[i].scale);
  }
}

}  // namespace platform
