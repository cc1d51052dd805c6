// Where things show on the screen: the helpers shared by the script's
// tap-world and the autoplay bot, which both tap the stage as a finger would.
#pragma once

#include <optional>
#include <string>

#include "platform/math/types.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace knifeline {

/// The first active object of that name, depth first through the loaded
/// scenes (the persistent scene first).
platform::SceneObject* FindActiveByName(const std::string& name);

/// Where an object shows: the middle of what it and its children draw (an
/// enemy's chest, not the floor under its feet), or its position when it
/// draws nothing.
platform::Vec3 VisibleCentre(const platform::SceneObject& object);

/// The pixel (origin bottom left) where `world` shows through `camera`, and
/// its distance in front; none when the point lies behind the camera.
std::optional<platform::Vec3> ScreenPointOf(const platform::Camera& camera, const platform::Vec3& world);

}  // namespace knifeline
