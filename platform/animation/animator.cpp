#include "platform/animation/animator.h"

namespace platform {

void Animator::Reflect(FieldVisitor& v) {
  Field(v, "speed", speed);
}

void Animator::SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}
void Animator::SetInteger(std::string_view name, int value) { numbers_[std::string(name)] = static_cast<float>(value); }
void Animator::SetFloat(std::string_view name, float value) { numbers_[std::string(name)] = value; }
void Animator::SetBool(std::string_view name, bool value) { numbers_[std::string(name)] = value ? 1.0f : 0.0f; }

bool Animator::GetTrigger(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}
int Animator::GetInteger(std::string_view name) const {
  auto it = numbers_.find(name);
  return it == numbers_.end() ? 0 : static_cast<int>(it->second);
}
float Animator::GetFloat(std::string_view name) const {
  auto it = numbers_.find(name);
  return it == numbers_.end() ? 0.0f : it->second;
}
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

void Animator::Play(std::string_view state) { currentState_ = std::string(state); }

}  // namespace platform
