// PlayerPosition: where the player's character stands, for stage pieces that
// react to its approach. Empty while the game controller or its character is
// missing (a stage looked at on its own, a scene being torn down).
#pragma once

#include <optional>

#include "platform/math/types.h"

std::optional<platform::Vec3> PlayerPosition();
