// AudioMixer: groups that sources play through, with named parameters.
//
// Models: a tree of groups under one "Master" group. Each group has a volume
// in decibels and a pitch multiplier; a source routed to a group plays at
// source pitch × the pitch of the group and of each group above it, and at a
// gain of source volume × 10^(sum of the groups' dB / 20). Parameters are
// exposed by name and bound to one group's volume or pitch, so game code can
// write SetFloat("masterPitch", 0.6f) without knowing the groups; a change is
// heard from the next frame on by every source routed below that group.
// Use:
//   auto mixer = std::make_shared<AudioMixer>("Master");
//   auto music = mixer->AddGroup("Music");
//   mixer->ExposeParameter("masterPitch", mixer->master(), AudioMixer::Property::Pitch);
//   source.SetOutputAudioMixerGroup(music);
//   mixer->SetFloat("masterPitch", 0.5f);  // every source through Master, half pitch
// The clip registry builds the game's mixer from assets/sounds (mixer.json).
// Does NOT: apply effects (reverb, filters, ducking), or snapshot/blend
// settings; pitch changes speed and pitch together, as on a tape.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_.get(); }

  /// Decibels; 0 leaves the level as it is, -80 and below is silence.
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db) { volumeDb_ = db; }
  /// Multiplier, clamped at 0; 1 is normal.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch < 0.0f ? 0.0f : pitch; }

  /// This group's pitch times its ancestors'.
  float EffectivePitch() const;
  /// Linear gain from this group's and its ancestors' decibels.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}

  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;  // a group keeps its ancestors alive
  float volumeDb_ = 0.0f;
  float pitch_ = 1.0f;
};

class AudioMixer {
 public:
  enum class Property { VolumeDb, Pitch };

  explicit AudioMixer(std::string name = "Master");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
  /// Adds a group under `parent` (the master group when null).
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                            std::shared_ptr<AudioMixerGroup> parent = nullptr);
  /// The first group with this name, or null.
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  /// Binds `name` to a group's property; its current value becomes the
  /// parameter's default (see ClearFloat). Exposing a name again rebinds it.
  void ExposeParameter(std::string name, std::shared_ptr<AudioMixerGroup> group, Property property);
  /// False when no parameter has this name (nothing changes).
  bool SetFloat(std::string_view name, float value);
  /// False when no parameter has this name (`value` is left as it is).
  bool GetFloat(std::string_view name, float& value) const;
  /// Puts the parameter back to the value it had when exposed.
  bool ClearFloat(std::string_view name);
  /// Every exposed parameter back to its default (tests and new runs).
  void ClearAll();
  std::vector<std::string> ParameterNames() const;

 private:
  struct Parameter {
    std::shared_ptr<AudioMixerGroup> group;
    Property property;
    float defaultValue;
  };
  const Parameter* FindParameter(std::string_view name) const;

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, Parameter, std::less<>> parameters_;
};

/// Decibels to a linear gain; -80 dB and below count as silence (0).
float DecibelsToGain(float db);

}  // namespace platform
