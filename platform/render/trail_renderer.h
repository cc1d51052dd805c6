// TrailRenderer: a ribbon that follows its object, fading out behind it.
//
// Models: while `emitting`, the object's position is sampled each frame (a
// new point once it has moved minVertexDistance; the newest point always
// follows the object). A point lives `time` seconds of game time; the
// ribbon's width runs from startWidth at the object to endWidth at the
// oldest point, its colour along colorGradient (0 at the object, 1 at the
// tail). The ribbon turns to face the camera.
// Use: auto& t = knife.AddComponent<TrailRenderer>(); t.time = 0.3f; t.startWidth = 0.1f;
// Deactivating the object stops sampling; points keep their age, so a trail
// switched on again later starts fresh. Clear() drops all points at once.
// Does not: generate texture coordinates other than 0..1 along the ribbon, or
// cast shadows.
#pragma once

#include <vector>

#include "platform/render/backend.h"
#include "platform/render/gradient.h"
#include "platform/render/render_component.h"

namespace platform {

class TrailRenderer final : public RenderComponent {
 public:
  float time = 5.0f;               ///< seconds a point lives
  float minVertexDistance = 0.1f;  ///< metres between points
  float startWidth = 1.0f;         ///< metres, at the object
  float endWidth = 0.0f;           ///< metres, at the tail
  Gradient colorGradient = Gradient::Between(Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
  bool emitting = true;

  TrailRenderer() : RenderComponent(Kind::Trail) { castShadows = false; receiveShadows = false; }

  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const { return points_[static_cast<std::size_t>(index)].position; }

  Bounds worldBounds() const override;
  void BuildGeometry(const Vec3& cameraPosition, std::vector<DynamicVertex>& vertices,
                     std::vector<std::uint32_t>& indices) const;

  std::string_view TypeName() const override { return "TrailRenderer"; }
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;
  const Material& DefaultMaterial() const override;

 private:
  struct Point {
    Vec3 position;
    double birth;  // Time::time() when placed
  };
  std::vector<Point> points_;  // oldest first
};

}  // namespace platform
