/*
 * Turns a camera's fields and its object's pose into view and projection matrices, and uses them
 * to convert points between world, viewport and screen space. The pixel rectangle, derived from
 * the renderer's screen size, also sets the aspect ratio and so the projection. Matrices are
 * rebuilt on every call, so a changed field or transform counts at once. Enabled cameras join a
 * shared registry, which the lookups read.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/math/functions.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace platform {

void Camera::Reflect(FieldVisitor& v) {
  Field(v, "fieldOfView", fieldOfView);
  Field(v, "nearClipPlane", nearClipPlane);
  Field(v, "farClipPlane", farClipPlane);
  Field(v, "orthographic", orthographic);
  Field(v, "orthographicSize", orthographicSize);
  Field(v, "clearFlags", clearFlags);
  ColorField(v, "backgroundColor", backgroundColor);
  Field(v, "cullingMask", cullingMask);
  Field(v, "depth", depth);
  Field(v, "rect", rect);
}

// Leaves here too, so the registry keeps no dangling pointer if OnDisable did not run first.
Camera::~Camera() { RegistryOf<Camera>().Leave(*this); }
void Camera::OnEnable() { RegistryOf<Camera>().Join(*this); }
void Camera::OnDisable() { RegistryOf<Camera>().Leave(*this); }
const std::vector<Camera*>& Camera::Enabled() { return RegistryOf<Camera>().items(); }

// Falls back to the first camera in registry order, whatever its depth, and to null when none is
// enabled.
Camera* Camera::main() {
  const auto& cameras = Enabled();
  for (Camera* c : cameras)
    if (c->sceneObject().CompareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  AllCameras(out);
  return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.assign(Enabled().begin(), Enabled().end());
  // Lowest depth first; the stable sort keeps registry order among equal depths.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

Vec4 Camera::pixelRect() const {
  const Vec2 screen(Renderer::screenSize());
  return {rect.x * screen.x, rect.y * screen.y, rect.z * screen.x, rect.w * screen.y};
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().z + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().w + 0.5f); }
float Camera::aspect() const {
  const Vec4 r = pixelRect();
  // A rect without height yields 1 instead of dividing by zero.
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  // Camera space is the engine's own (left-handed, +Z ahead), without scale;
  // the left-handed projection below maps it to GL's clip space.
  const Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  // Applies to both projections. Far is pushed past near: near 0.3 with far 0.1 gives far 0.301.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    // orthographicSize is half the height: 5 at aspect 2 shows 20 by 10 units.
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(Clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 viewPoint = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * viewPoint;
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // z is the distance ahead of the camera, not clip depth; it is negative behind, where a
  // perspective x and y come out mirrored.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, viewPoint.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Vec4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ViewportToNdc(const Vec3& viewport) const {
  return {viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Vec4 r = pixelRect();
  const Vec2 v((screen.x - r.x) / std::max(r.z, 1e-6f), (screen.y - r.y) / std::max(r.w, 1e-6f));
  const Vec3 ndc = ViewportToNdc(Vec3(v, 0.0f));
  // The point at view depth z: on the ray through the pixel, scaled to that depth.
  const Mat4 inverseProjection = glm::inverse(projectionMatrix());
  Vec4 near = inverseProjection * Vec4(ndc.x, ndc.y, -1.0f, 1.0f);
  near /= near.w;
  Vec3 viewPoint;
  if (orthographic) {
    viewPoint = Vec3(near.x, near.y, screen.z);
  } else {
    // Scales along the ray from the eye: a near point at depth 0.5 and screen.z 10 give factor 20.
    // A screen.z of 0 yields the camera's position.
    viewPoint = Vec3(near) * (screen.z / near.z);
  }
  return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(viewPoint, 1.0f));
}

// The ray starts on the near plane, not at the camera; viewport.z has no effect.
Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  const Vec3 ndc = ViewportToNdc(viewport);
  const Mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  Vec4 a = inverse * Vec4(ndc.x, ndc.y, -1.0f, 1.0f);
  Vec4 b = inverse * Vec4(ndc.x, ndc.y, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  return {Vec3(a), glm::normalize(Vec3(b) - Vec3(a))};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  // Undoes the rect's offset and size: x 1440 in a rect starting at 960 and 960 wide becomes 0.5.
  const Vec4 r = pixelRect();
  return ViewportPointToRay(
      Vec3((screen.x - r.x) / std::max(r.z, 1e-6f), (screen.y - r.y) / std::max(r.w, 1e-6f), 0.0f));
}

}  // namespace platform
