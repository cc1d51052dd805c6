/*
 * Meets a ray with a rect's plane to turn screen points into world or local points, and maps world
 * points back to screen pixels. The containment test builds on the local conversion and that on
 * the world conversion, so a ray parallel to the plane makes all three return false. Nothing is
 * kept between calls.
 */
#include "platform/ui/rect_transform_utility.h"

#include <cmath>

#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

namespace platform {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPoint,
                                                              const UiCamera* camera,
                                                              Vec3& worldPoint) {
  const UiRay ray = camera ? camera->ScreenPointToRay(screenPoint)
                           : UiRay{Vec3(screenPoint, -1000.0f), Vec3(0.0f, 0.0f, 1.0f)};
  const Transform& t = rect.transform();
  const Vec3 normal = t.rotation() * Vec3(0.0f, 0.0f, 1.0f);
  const float along = glm::dot(ray.direction, normal);
  // Guards the division below; worldPoint stays unwritten on this path.
  if (std::abs(along) < 1e-6f) return false;
  // Signed distance along the ray to the plane through the rect's position. Without a camera,
  // screen point (200, 150) and an unrotated rect at z 0 give (0 + 1000) / 1 = 1000, so the world
  // point is (200, 150, 0).
  const float distance = glm::dot(t.position() - ray.origin, normal) / along;
  worldPoint = ray.origin + ray.direction * distance;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPoint,
                                                              const UiCamera* camera,
                                                              Vec2& localPoint) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vec3 local = rect.transform().InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vec2& screenPoint,
                                                        const UiCamera* camera) {
  Vec2 local;
  // The && keeps local from being read when the conversion failed and never set it.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
         rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const UiCamera* camera, const Vec3& world) {
  if (!camera) return {world.x, world.y};
  const Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace platform
