// Helpers for 3D models shown inside the interface (the shop's stand, the
// gift box): such a model lives far from the stage on the "UI" layer, and a
// camera of its own that sees only that layer draws it into a window of the
// screen.
// Does not: own the model or the camera.
#pragma once

#include <string>

#include "platform/math/types.h"

namespace platform {
class Camera;
class RectTransform;
class Scene;
class SceneObject;
class Transform;
}  // namespace platform

/// Puts `object` and everything below it on `layer`.
void SetLayerRecursively(platform::SceneObject& object, int layer);
/// Makes `camera` draw exactly where `window` is on screen (clipped to it).
void FitCameraToRect(platform::Camera& camera, const platform::RectTransform& window);
/// A camera `at` from `stand` looking along its +Z, that sees only the "UI"
/// layer over a plain `background`, drawn after the cameras of lower
/// `depth`; made off, for the screen to switch on while it shows.
platform::Camera& AddPreviewCamera(platform::Scene& scene, platform::Transform& stand, const std::string& name,
                                   platform::Vec3 at, float fieldOfView, float nearClip, platform::Color background,
                                   float depth);
