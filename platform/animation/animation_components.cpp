#include "platform/animation/animation_components.h"

#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"

namespace platform {

void RegisterAnimationComponents() { ComponentRegistry::Register<Animator>("Animator"); }

}  // namespace platform
