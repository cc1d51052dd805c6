// Joins the animation layer to the resource store and the template registry.
//
// Registers: the component type Animator; the loaders of animator
// controllers (".controller": "Fighter/Hands" → Fighter/Hands.controller)
// and animation clips (".anim"), formats in animator_controller.h and
// animation_clip.h.
// Use: RegisterAnimationComponents() at start-up (engine_components.cpp
// calls it); it may run more than once.
// Does not: load model or skeleton files.
#pragma once

namespace platform {
void RegisterAnimationComponents();
}
