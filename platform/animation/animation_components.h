// Registers the animation components and the controller asset loader with the
// template registry.
#pragma once

namespace platform {
void RegisterAnimationComponents();
}
