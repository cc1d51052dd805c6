// Culling: which enabled renderers each camera (and the sun's shadow pass)
// sees, and their mesh draws in drawing order, kept between frames and
// brought up to date from what changed.
//
// Models: one record per enabled renderer (its world bounds, layer and one
// draw per submesh), found again by its creation serial. Each frame Sync()
// takes in joins and leaves, polls every record's stamps (transform,
// renderer, layer, mesh, shadow switch) and works bounds and draws out again
// only for the ones that changed. Renderers that stand still are grouped in
// clusters of nearby boxes, rebuilt only when a renderer comes to rest (one
// that moves leaves its cluster for a flat list of moving ones; skinned ones
// live there). A view re-tests only the changed records while it stays put;
// when it moves it re-tests the clusters, and a cluster wholly inside or
// outside settles its members without testing each. The draw list changes
// by removing and inserting draws in sorted place (same order as a full
// sort); blended draws are sorted again when the eye or one of them moved.
// A change to any material's shader or queue sorts every list afresh.
// Particles and trails change every frame: they are listed (dynamicSlots())
// with fresh bounds and culled by the renderer itself.
// Does not: cull by occlusion, or notice a mesh edited without MarkChanged().
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/render_component.h"

namespace platform {

class Transform;

// One submesh draw of a mesh or skinned mesh renderer.
struct MeshDraw {
  int queue;
  const Shader* shader;
  std::uint64_t materialId;  // 0 in shadow lists
  std::uint64_t meshId;
  int subMesh;
  float distance;         // to the eye, squared (blended draws)
  std::uint64_t serial;   // the renderer's creation order: the last tie-break
  std::uint32_t slot;     // its record
  const Material* material;  // nullptr in shadow lists
};

struct CullRecord {
  RenderComponent* renderer = nullptr;  // nullptr: a free slot
  const Transform* transform = nullptr;
  const Mesh* mesh = nullptr;
  std::uint64_t serial = 0;
  Bounds bounds;
  int layer = 0;
  RenderComponent::Kind kind = RenderComponent::Kind::Mesh;
  bool isMesh = false;  // mesh or skinned mesh
  bool castShadows = false;
  bool moving = true;  // in the flat list, not in a cluster
  int stillFrames = 0;
  std::uint64_t retemplated = 0;  // the frame its draws were last made
  // What bounds and draws were made from.
  std::uint64_t transformStamp = 0;
  std::uint32_t rendererStamp = 0, layerStamp = 0, meshVersion = 0;
  std::vector<MeshDraw> draws;  // one per submesh, distance 0
};

class CullCache {
 public:
  enum class Pass { Camera, Shadow };

  /// Takes in this frame's renderers; first thing each frame.
  void Sync();
  /// Forgets everything (scene torn down).
  void Clear();

  const CullRecord& record(std::uint32_t slot) const { return records_[slot]; }
  /// Particle and trail records, in creation order.
  const std::vector<std::uint32_t>& dynamicSlots() const { return dynamic_; }

  /// View `index` (stable while `owner` keeps it) brought up to this frame.
  /// Camera passes keep the renderers' isVisible() flags.
  void UpdateView(std::size_t index, std::uint64_t owner, Pass pass, const Mat4& viewProjection, const Vec3& eye,
                  std::uint32_t mask);
  /// Drops views from `count` on (their cameras went away).
  void KeepViews(std::size_t count);

  /// Opaque draws (queue, shader, material, mesh, submesh) — for shadow views
  /// every caster by mesh — then blended draws, back to front.
  const std::vector<MeshDraw>& opaque(std::size_t view) const { return views_[view].opaque; }
  const std::vector<MeshDraw>& blended(std::size_t view) const { return views_[view].blended; }
  int visibleCount(std::size_t view) const { return views_[view].visible; }
  int culledCount(std::size_t view) const { return views_[view].culled; }

 private:
  enum : std::uint8_t { kOut = 0, kCulled = 1, kSeen = 2 };  // kOut: masked out or not drawn by the pass
  struct View {
    bool valid = false;
    std::uint64_t owner = 0;
    std::uint64_t frame = 0;  // the frame it was last brought up to
    Pass pass = Pass::Camera;
    Mat4 viewProjection{0.0f};
    Vec3 eye{0.0f};
    std::uint32_t mask = 0;
    std::vector<std::uint8_t> state;  // by slot
    std::vector<MeshDraw> opaque, blended;
    int visible = 0, culled = 0;
  };
  struct Cluster {
    Bounds bounds;
    std::uint32_t begin, end;  // into clustered_
  };

  std::uint32_t Join(RenderComponent& r);
  void Leave(std::uint32_t slot);
  void Refresh(CullRecord& rec, bool retemplate);
  void BuildClusters();
  std::uint8_t Eligible(const View& v, const CullRecord& rec) const;
  void Settle(View& v, std::uint32_t slot, std::uint8_t now);
  void AddDraws(View& v, std::uint32_t slot, std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended) const;
  void SortAll(View& v) const;
  void Drop(View& v);

  std::vector<CullRecord> records_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> order_;    // live slots in creation order
  std::vector<std::uint32_t> moving_;   // mesh records in the flat list
  std::vector<std::uint32_t> dynamic_;  // particles and trails
  std::vector<std::uint32_t> changed_;  // mesh records whose bounds, layer or draws changed this frame
  std::vector<std::uint32_t> clustered_;
  std::vector<Cluster> clusters_;
  std::vector<View> views_;
  std::vector<int> seenBy_;  // by slot: camera views that see it
  // Scratch for one view's update.
  std::vector<std::uint32_t> entering_, leaving_;
  std::vector<std::uint8_t> gone_;
  std::uint64_t frame_ = 0;
  std::uint64_t registryVersion_ = ~std::uint64_t{0};
  std::uint64_t materialStamp_ = 0;
  bool resortAll_ = false;
  bool clustersDirty_ = false;
};

}  // namespace platform
