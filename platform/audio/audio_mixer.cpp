/*
 * Keeps the group tree, works out the combined pitch and gain along it, and binds names to group
 * settings. A group stores just its own values; the effective ones are computed by walking up the
 * parents on each call, so a change to a parent needs no propagation. Parameters write through to
 * the group's setters and remember the value they had when exposed.
 */
#include "platform/audio/audio_mixer.h"

#include <cmath>

namespace platform {

// The cutoff gives exactly 0 where the formula would give 0.0001 at -80; -6 dB comes to about 0.5.
float DecibelsToGain(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

float AudioMixerGroup::EffectivePitch() const {
  float pitch = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent()) pitch *= g->pitch_;
  return pitch;
}

float AudioMixerGroup::EffectiveGain() const {
  float db = 0.0f;
  // Adding decibels equals multiplying gains. The silence cutoff applies to the sum, so a group at
  // -50 under a master at -50 is silent.
  for (const AudioMixerGroup* g = this; g; g = g->parent()) db += g->volumeDb_;
  return DecibelsToGain(db);
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // The master must be the first entry, since master() returns groups_.front(). Plain new is used
  // because make_shared cannot reach the private constructor.
  groups_.push_back(std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", nullptr)));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
  if (!parent) parent = master();
  groups_.push_back(
      std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), std::move(parent))));
  return groups_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : groups_)
    if (group->name() == name) return group;
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, std::shared_ptr<AudioMixerGroup> group,
                                 Property property) {
  // Read before `group` is moved from below. Set a group's levels before exposing them, or
  // ClearFloat will restore the earlier value.
  const float current = property == Property::Pitch ? group->pitch() : group->volumeDb();
  parameters_.insert_or_assign(std::move(name), Parameter{std::move(group), property, current});
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const Parameter* p = FindParameter(name);
  if (!p) return false;
  if (p->property == Property::Pitch) p->group->SetPitch(value);
  else p->group->SetVolumeDb(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const Parameter* p = FindParameter(name);
  if (!p) return false;
  value = p->property == Property::Pitch ? p->group->pitch() : p->group->volumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const Parameter* p = FindParameter(name);
  return p && SetFloat(name, p->defaultValue);
}

void AudioMixer::ClearAll() {
  // SetFloat changes groups and not parameters_, so the iteration stays valid. If two names share
  // one property, the default of the alphabetically later name stands.
  for (const auto& [name, p] : parameters_) SetFloat(name, p.defaultValue);
}

std::vector<std::string> AudioMixer::ParameterNames() const {
  std::vector<std::string> names;
  for (const auto& [name, p] : parameters_) names.push_back(name);
  return names;
}

}  // namespace platform

