/*
 * Records where an object has been as a list of timed points and turns that list into a
 * camera-facing strip of triangles. OnLateUpdate drops expired points and adds new ones, while
 * worldBounds and BuildGeometry just read the list. Points stay ordered oldest first, and the last
 * one is the moving end, rewritten each update while emitting.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/math/functions.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace platform {

void TrailRenderer::Reflect(FieldVisitor& v) {
  Field(v, "time", time);
  Field(v, "minVertexDistance", minVertexDistance);
  Field(v, "startWidth", startWidth);
  Field(v, "endWidth", endWidth);
  Field(v, "colorGradient", colorGradient);
  Field(v, "emitting", emitting);
  ReflectRenderer(v);
}

const Material& TrailRenderer::DefaultMaterial() const {
  static const Material fallback = [] {
    Material m("Particles");
    m.name = "Default-Trail";
    return m;
  }();
  return fallback;
}

void TrailRenderer::OnEnable() {
  RenderComponent::OnEnable();
  // Points left from an earlier activation are dropped once they are too old.
  const double now = Time::time();
  std::erase_if(points_, [&](const Point& p) { return now - p.birth >= time; });
}

void TrailRenderer::OnLateUpdate() {
  const double now = Time::time();
  std::erase_if(points_, [&](const Point& p) { return now - p.birth >= time; });
  if (!emitting) return;
  const Vec3 here = transform().position();
  // The newest point rides with the object; a fixed point is left behind
  // each time the object has gone minVertexDistance from the last fixed one.
  if (points_.size() >= 2) {
    // The last point moves, so distance is measured from the one before it. With minVertexDistance
    // 0.1, a step of 0.04 just moves the end; at 0.1 the end is fixed here and a new moving end is
    // added on top of it.
    const Point& lastFixed = points_[points_.size() - 2];
    if (glm::length(here - lastFixed.position) >= minVertexDistance) {
      points_.back() = {here, now};
      points_.push_back({here, now});
    } else {
      points_.back() = {here, now};
    }
  } else {
    points_.push_back({here, now});
    // An empty list gets two points at once, one fixed and one moving, so the branch above has
    // both next time.
    if (points_.size() == 1) points_.push_back({here, now});
  }
}

Bounds TrailRenderer::worldBounds() const {
  if (points_.empty()) return {transform().position(), Vec3(0.0f)};
  Bounds b{points_.front().position, Vec3(0.0f)};
  for (const Point& p : points_) b.Encapsulate(p.position);
  // The ribbon reaches half its width to either side of the points, so the wider end sets the
  // margin.
  b.extents += Vec3(std::max(startWidth, endWidth) * 0.5f);
  return b;
}

void TrailRenderer::BuildGeometry(const Vec3& cameraPosition, std::vector<DynamicVertex>& vertices,
                                  std::vector<std::uint32_t>& indices) const {
  const std::size_t n = points_.size();
  if (n < 2) return;
  const double now = Time::time();
  // The buffers may already hold other geometry, so indices start from the current vertex count.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 p = points_[i].position;
    const Vec3 prev = points_[i == 0 ? 0 : i - 1].position;
    const Vec3 next = points_[i + 1 < n ? i + 1 : i].position;
    Vec3 along = next - prev;
    // Coincident neighbours give no direction, and normalizing a zero vector would give NaN; the
    // same goes for side when the ribbon points straight at the camera.
    if (glm::length(along) < 1e-6f) along = kVec3Forward;
    Vec3 side = glm::cross(glm::normalize(along), cameraPosition - p);
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : kVec3Right;
    // 0 at the object (newest point, the back of the list) .. 1 at the tail.
    const float age = time > 0.0f ? static_cast<float>((now - points_[i].birth) / time) : 1.0f;
    const float t = i + 1 == n ? 0.0f : Clamp01(age);
    // With widths 1 and 0, a point at a quarter of its life has t 0.25 and width 0.75.
    const float width = startWidth + (endWidth - startWidth) * t;
    const std::uint32_t color = PackColor(colorGradient.Evaluate(t));
    vertices.push_back({p - side * (width * 0.5f), {t, 0.0f}, color});
    vertices.push_back({p + side * (width * 0.5f), {t, 1.0f}, color});
  }
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    // Each point owns two vertices, so a segment joins a, a+1 to a+2, a+3. The first segment at
    // base 0 gives triangles 0,2,3 and 0,3,1.
    const std::uint32_t a = base + i * 2;
    indices.insert(indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
  }
}

}  // namespace platform
