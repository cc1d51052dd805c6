/*
 * Decides what each view draws by comparing this frame with the last. Sync() must run first: it
 * matches records to the live renderers, collects the changed slots and rebuilds the clusters if
 * needed. UpdateView() then runs once per view, turning those shared lists into per-slot states.
 * Settle() turns each state change into an entering or leaving slot, and the view's sorted lists
 * are patched from these. Slots index the records, the view states, seenBy_ and gone_ alike, and a
 * freed slot is reused. The scratch lists are shared, so views are updated one at a time.
 */
#include "platform/render/culling.h"

#include <algorithm>
#include <cstring>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

// Frames a mesh renderer stands still before it joins a cluster again.
constexpr int kStillFrames = 60;
// Upper limit on members; the last cluster takes the remainder. 35 resting renderers give clusters
// of 16, 16 and 3.
constexpr std::uint32_t kClusterSize = 16;

// Compares bits, not values: 0.0 and -0.0 count as different, which costs only an extra re-test of
// the view.
bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }
bool IsOpaque(const MeshDraw& d) { return d.queue < static_cast<int>(RenderQueue::Transparent); }

// Call only for mesh and skinned mesh kinds: anything that is not Mesh is cast to
// SkinnedMeshRenderer unchecked.
const Mesh* MeshOf(const RenderComponent& r) {
  return r.kind() == RenderComponent::Kind::Mesh ? static_cast<const MeshRenderer&>(r).mesh()
                                                 : static_cast<const SkinnedMeshRenderer&>(r).sharedMesh();
}

// Opaque: by queue, shader, material, mesh (so equal ones sit together).
bool OpaqueBefore(const MeshDraw& a, const MeshDraw& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  // Pointer order only brings equal shaders together; which shader comes first carries no meaning
  // and can differ between runs.
  if (a.shader != b.shader) return a.shader < b.shader;
  if (a.materialId != b.materialId) return a.materialId < b.materialId;
  if (a.meshId != b.meshId) return a.meshId < b.meshId;
  if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
  // Submesh and serial together leave no ties between different draws, so patching a list by
  // merging gives exactly the order a full sort would.
  return a.serial < b.serial;
}
// Blended: back to front.
bool BlendedBefore(const MeshDraw& a, const MeshDraw& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  // Exact squared distances are enough here, since squaring keeps the order of lengths. Queue is
  // compared first, so distance decides only within one queue.
  if (a.distance != b.distance) return a.distance > b.distance;
  return a.serial < b.serial;
}
// Shadow casters: depth only, so by mesh.
bool CasterBefore(const MeshDraw& a, const MeshDraw& b) {
  if (a.meshId != b.meshId) return a.meshId < b.meshId;
  if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
  return a.serial < b.serial;
}

// Interleaves the low 10 bits of x, y and z: nearby points get nearby codes.
std::uint32_t Morton(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  // Moves bit n of v to bit 3n, leaving two empty bits for the other axes. 5 (binary 101) becomes
  // 65 (binary 1000001). So Morton(1, 2, 0) is 1 | 8 << 1 = 17.
  auto spread = [](std::uint32_t v) {
    v &= 0x3FF;
    v = (v | v << 16) & 0x030000FF;
    v = (v | v << 8) & 0x0300F00F;
    v = (v | v << 4) & 0x030C30C3;
    v = (v | v << 2) & 0x09249249;
    return v;
  };
  return spread(x) | spread(y) << 1 | spread(z) << 2;
}

}  // namespace

// Resets registryVersion_ too, so the next Sync() sees a new version and joins every live renderer
// again. No renderer is touched through the old records.
void CullCache::Clear() { *this = CullCache(); }

void CullCache::Sync() {
  // Advanced before any Refresh(), so a record's retemplated equals frame_ only if its draws were
  // remade in this Sync().
  ++frame_;
  changed_.clear();
  const std::uint64_t stamp = Material::SortStamp();
  // Any view updated this frame is then rebuilt whole. A view skipped this frame is rebuilt later
  // anyway, because it missed a frame.
  resortAll_ = stamp != materialStamp_;
  materialStamp_ = stamp;

  LiveRegistry<RenderComponent>& registry = RegistryOf<RenderComponent>();
  if (registry.version() != registryVersion_) {
    registryVersion_ = registry.version();
    // Both lists run in creation order: walk them side by side.
    std::vector<std::uint32_t> kept, left;
    std::vector<RenderComponent*> joining;
    // With records of serials 3, 5, 8 and a registry of 3, 8, 9: 3 is kept, 5 leaves when 8 is
    // reached, 8 is kept and 9 joins.
    std::size_t k = 0;
    auto leave = [&](std::uint32_t s) {
      Leave(s);
      left.push_back(s);
    };
    for (RenderComponent* r : registry.items()) {
      const std::uint64_t serial = r->Serial();
      while (k < order_.size() && records_[order_[k]].serial < serial) leave(order_[k++]);
      if (k < order_.size() && records_[order_[k]].serial == serial) kept.push_back(order_[k++]);
      else joining.push_back(r);
    }
    while (k < order_.size()) leave(order_[k++]);
    // Draws of renderers that left come off every view's lists at once.
    for (View& v : views_) {
      // Only seen slots can have draws in the lists, so a view that saw none of the leavers skips
      // the erase.
      bool any = false;
      for (std::uint32_t s : left) {
        // A view's state grows only in UpdateView(), so slots added since its last update can lie
        // beyond its end.
        if (s >= v.state.size()) continue;
        if (v.state[s] == kSeen) --v.visible, any = true;
        if (v.state[s] == kCulled) --v.culled;
        v.state[s] = kOut;
      }
      if (!any) continue;
      auto gone = [&](const MeshDraw& d) { return gone_[d.slot] != 0; };
      std::erase_if(v.opaque, gone);
      std::erase_if(v.blended, gone);
    }
    // gone_ has to be all zero between uses: UpdateView() borrows the same flags.
    for (std::uint32_t s : left) gone_[s] = 0;
    // Back into creation order with the newcomers (registry order).
    order_.clear();
    std::size_t a = 0, b = 0;
    std::vector<std::uint32_t> joined;
    // Joining waits until the views are cleaned, because Join() hands out the slots just freed.
    // Earlier, a newcomer could inherit the old renderer's state and lose its flag in gone_.
    for (RenderComponent* r : joining) joined.push_back(Join(*r));
    while (a < kept.size() || b < joined.size()) {
      // Merges two lists that both ascend by serial. A newcomer with serial 5 lands between kept 3
      // and 8, where appending would break the side-by-side walk of the next Sync().
      const bool takeKept = b == joined.size() || (a < kept.size() && records_[kept[a]].serial < records_[joined[b]].serial);
      order_.push_back(takeKept ? kept[a++] : joined[b++]);
    }
    dynamic_.clear();
    for (std::uint32_t s : order_)
      if (!records_[s].isMesh) dynamic_.push_back(s);
  }

  for (std::uint32_t s : order_) {
    CullRecord& rec = records_[s];
    RenderComponent& r = *rec.renderer;
    // These records never enter changed_, moving_ or a cluster, so their state stays kOut in every
    // view.
    if (!rec.isMesh) {
      rec.bounds = r.worldBounds();
      rec.layer = r.sceneObject().layer();
      continue;
    }
    const Mesh* mesh = MeshOf(r);
    const bool retemplate = rec.transformStamp == 0 || r.ChangeStamp() != rec.rendererStamp || mesh != rec.mesh ||
                            (mesh && mesh->version() != rec.meshVersion);
    // Skinned meshes count as changed every frame, so their bounds are read anew without any stamp
    // having to move.
    const bool changed = retemplate || rec.kind == RenderComponent::Kind::SkinnedMesh ||
                         rec.transform->ChangeStamp() != rec.transformStamp ||
                         r.sceneObject().LayerStamp() != rec.layerStamp || r.castShadows != rec.castShadows;
    if (changed) {
      // A record that merely moved keeps its draws; only bounds, layer and stamps are taken again.
      Refresh(rec, retemplate || resortAll_);
      changed_.push_back(s);
      rec.stillFrames = 0;
      // The slot stays listed in its old cluster, where UpdateView() skips it by this flag. That
      // avoids a rebuild each time something starts to move.
      if (!rec.moving) {
        rec.moving = true;
        moving_.push_back(s);
      }
    } else if (resortAll_) {
      // Not added to changed_: every view updated this frame starts afresh and reads the new draws
      // from the record.
      Refresh(rec, true);
    }
  }

  // Mesh renderers that stood still long enough go back into clusters.
  std::erase_if(moving_, [&](std::uint32_t s) {
    CullRecord& rec = records_[s];
    // The predicate runs once per element, so it can do the counting. A change in frame 0 leaves
    // the count at 1; it reaches 60 by frame 60, when the record is released. The kind test keeps
    // skinned meshes in the list for good.
    if (rec.kind != RenderComponent::Kind::Mesh || rec.stillFrames++ < kStillFrames) return false;
    rec.moving = false;
    clustersDirty_ = true;
    return true;
  });
  // Last in Sync(), so the boxes use this frame's bounds and no cluster still names a slot that
  // has left.
  if (clustersDirty_) BuildClusters();
}

std::uint32_t CullCache::Join(RenderComponent& r) {
  std::uint32_t s;
  if (!free_.empty()) {
    s = free_.back();
    free_.pop_back();
  } else {
    s = static_cast<std::uint32_t>(records_.size());
    // The three per-slot arrays grow together; the reference below is taken only after the growth,
    // which may move the records.
    records_.emplace_back();
    seenBy_.push_back(0);
    gone_.push_back(0);
  }
  CullRecord& rec = records_[s];
  // A reused slot must lose every old value. The defaults also set moving, which matches the push
  // into moving_ below.
  rec = CullRecord();
  rec.renderer = &r;
  rec.transform = &r.transform();
  rec.serial = r.Serial();
  rec.kind = r.kind();
  rec.isMesh = rec.kind == RenderComponent::Kind::Mesh || rec.kind == RenderComponent::Kind::SkinnedMesh;
  seenBy_[s] = 0;
  // The flag has to agree with a count of zero, since Settle() calls SetVisible() only when the
  // count crosses between 0 and 1.
  r.SetVisible(false);
  if (rec.isMesh) moving_.push_back(s);
  // transformStamp 0 marks it new: the poll fills it in (stamps start at 1).
  return s;
}

void CullCache::Leave(std::uint32_t s) {
  CullRecord& rec = records_[s];
  // The renderer may be gone already: only the record is read.
  if (rec.isMesh && !rec.moving) clustersDirty_ = true;
  if (rec.isMesh && rec.moving) std::erase(moving_, s);
  rec.renderer = nullptr;
  rec.draws.clear();
  // Stays set until Sync() has taken this slot's draws off every view.
  gone_[s] = 1;
  free_.push_back(s);
}

void CullCache::Refresh(CullRecord& rec, bool retemplate) {
  RenderComponent& r = *rec.renderer;
  const SceneObject& object = r.sceneObject();
  rec.transformStamp = rec.transform->ChangeStamp();
  rec.layerStamp = object.LayerStamp();
  rec.layer = object.layer();
  rec.castShadows = r.castShadows;
  rec.bounds = r.worldBounds();
  if (!retemplate) return;
  // Tells Settle() to swap the draws of a record that stays seen, as its queue, shader or mesh may
  // differ now.
  rec.retemplated = frame_;
  rec.rendererStamp = r.ChangeStamp();
  rec.mesh = MeshOf(r);
  rec.meshVersion = rec.mesh ? rec.mesh->version() : 0;
  rec.draws.clear();
  // The record keeps its bounds and is still culled and counted as visible; it just adds no draws.
  if (!rec.mesh || rec.mesh->indices.empty()) return;
  // Submeshes beyond the last material share it: 4 submeshes with 2 materials use 0, 1, 1, 1. At
  // least one slot is assumed, so the index never goes below 0.
  const int slots = std::max(1, r.materialCount());
  // Works only because rec is an element of records_; a copy would give a meaningless slot.
  const auto slot = static_cast<std::uint32_t>(&rec - records_.data());
  for (int sub = 0; sub < rec.mesh->subMeshCount(); ++sub) {
    const Material& m = r.DrawMaterial(std::min(sub, slots - 1));
    rec.draws.push_back({m.renderQueue(), &m.shader(), m.id(), rec.mesh->resourceId(), sub, 0.0f, rec.serial, slot, &m});
  }
}

void CullCache::BuildClusters() {
  clustersDirty_ = false;
  clustered_.clear();
  clusters_.clear();
  Vec3 lo(0.0f), hi(0.0f);
  for (std::uint32_t s : order_) {
    const CullRecord& rec = records_[s];
    if (!rec.isMesh || rec.moving) continue;
    const Vec3& c = rec.bounds.center;
    // The first resting record starts the box, so the zero start values never stretch it towards
    // the origin.
    lo = clustered_.empty() ? c : glm::min(lo, c);
    hi = clustered_.empty() ? c : glm::max(hi, c);
    clustered_.push_back(s);
  }
  if (clustered_.empty()) return;
  // One scale for all axes, so a flat yard is cut into squares, not strips.
  const Vec3 size = hi - lo;
  // Centres spread over 100 x 10 x 50 metres give a scale of 10.23, so y uses only codes 0 to 102.
  // The small floor avoids dividing by zero when all centres coincide.
  const float scale = 1023.0f / std::max({size.x, size.y, size.z, 1e-6f});
  std::vector<std::pair<std::uint32_t, std::uint32_t>> coded;
  coded.reserve(clustered_.size());
  for (std::uint32_t s : clustered_) {
    // Without the clamp, rounding past 1023 would lose its top bit in Morton() and wrap to the far
    // side.
    const Vec3 q = glm::clamp((records_[s].bounds.center - lo) * scale, Vec3(0.0f), Vec3(1023.0f));
    coded.emplace_back(Morton(static_cast<std::uint32_t>(q.x), static_cast<std::uint32_t>(q.y),
                              static_cast<std::uint32_t>(q.z)),
                       s);
  }
  std::sort(coded.begin(), coded.end());
  for (std::size_t i = 0; i < coded.size(); ++i) clustered_[i] = coded[i].second;
  for (std::uint32_t begin = 0; begin < clustered_.size(); begin += kClusterSize) {
    const auto end = std::min<std::uint32_t>(begin + kClusterSize, static_cast<std::uint32_t>(clustered_.size()));
    Vec3 mn = records_[clustered_[begin]].bounds.min(), mx = records_[clustered_[begin]].bounds.max();
    for (std::uint32_t i = begin + 1; i < end; ++i) {
      mn = glm::min(mn, records_[clustered_[i]].bounds.min());
      mx = glm::max(mx, records_[clustered_[i]].bounds.max());
    }
    Bounds b = Bounds::FromMinMax(mn, mx);
    // A little slack so rounding never leaves a member poking out.
    b.extents += 1e-4f * (glm::abs(b.center) + b.extents) + Vec3(1e-5f);
    clusters_.push_back({b, begin, end});
  }
}

std::uint8_t CullCache::Eligible(const View& v, const CullRecord& rec) const {
  // kCulled here means only that the record may be tested; the caller raises it to kSeen. Shadow
  // passes ignore the layer mask.
  if (v.pass == Pass::Shadow) return rec.castShadows ? kCulled : kOut;
  return LayerMask{v.mask}.Contains(rec.layer) ? kCulled : kOut;
}

void CullCache::Settle(View& v, std::uint32_t s, std::uint8_t now) {
  const std::uint8_t was = v.state[s];
  if (was == now) {
    // Still seen with new draws: they come off and go back on in place.
    if (now == kSeen && records_[s].retemplated == frame_) {
      leaving_.push_back(s);
      entering_.push_back(s);
    }
    return;
  }
  v.state[s] = now;
  // Each comparison is 0 or 1: going from culled to seen adds 1 to visible and takes 1 from
  // culled.
  v.visible += (now == kSeen) - (was == kSeen);
  v.culled += (now == kCulled) - (was == kCulled);
  if (was == kSeen) leaving_.push_back(s);
  if (now == kSeen) entering_.push_back(s);
  if (v.pass != Pass::Camera || (was != kSeen && now != kSeen)) return;
  int& seen = seenBy_[s];
  seen += now == kSeen ? 1 : -1;
  // Acts only on the first camera to see it and the last to lose it. With two cameras the count
  // runs 1, 2, 1, 0, and just the first and last steps reach the renderer.
  if (seen == (now == kSeen ? 1 : 0)) records_[s].renderer->SetVisible(now == kSeen);
}

void CullCache::AddDraws(View& v, std::uint32_t s, std::vector<MeshDraw>& opaque,
                         std::vector<MeshDraw>& blended) const {
  // Copied because views share the record's draws, while distance and the cleared shadow fields
  // belong to one view.
  for (MeshDraw d : records_[s].draws) {
    if (v.pass == Pass::Shadow) {
      if (!d.shader->castsShadows || !IsOpaque(d)) continue;
      d.materialId = 0;
      d.material = nullptr;
      opaque.push_back(d);
    } else if (IsOpaque(d)) {
      opaque.push_back(d);
    } else {
      const Vec3 to = records_[s].bounds.center - v.eye;
      d.distance = glm::dot(to, to);
      blended.push_back(d);
    }
  }
}

void CullCache::SortAll(View& v) const {
  std::sort(v.opaque.begin(), v.opaque.end(), v.pass == Pass::Shadow ? CasterBefore : OpaqueBefore);
  std::sort(v.blended.begin(), v.blended.end(), BlendedBefore);
}

void CullCache::Drop(View& v) {
  if (v.pass == Pass::Camera) {
    for (std::uint32_t s = 0; s < v.state.size(); ++s) {
      // Freed slots have no renderer to tell, and their count is reset when the slot is reused.
      if (v.state[s] != kSeen || !records_[s].renderer) continue;
      if (--seenBy_[s] == 0) records_[s].renderer->SetVisible(false);
    }
  }
  v = View();
}

void CullCache::KeepViews(std::size_t count) {
  while (views_.size() > count) {
    // Dropping before the pop gives back this view's share of seenBy_; otherwise its renderers
    // would stay visible for good.
    Drop(views_.back());
    views_.pop_back();
  }
}

void CullCache::UpdateView(std::size_t index, std::uint64_t owner, Pass pass, const Mat4& viewProjection,
                           const Vec3& eye, std::uint32_t mask) {
  // Growth moves the views, so references from opaque() or blended() taken earlier do not survive
  // it.
  if (views_.size() <= index) views_.resize(index + 1);
  View& v = views_[index];
  if (v.valid && (v.owner != owner || v.pass != pass)) Drop(v);
  v.state.resize(records_.size(), kOut);
  // A view that missed a frame missed its changes: its lists are made afresh.
  const bool cold = !v.valid || v.frame + 1 != frame_ || resortAll_;
  const bool eyeMoved = cold || v.eye != eye;
  const bool moved = eyeMoved || v.mask != mask || !SameMatrix(v.viewProjection, viewProjection);
  v.valid = true;
  v.owner = owner;
  v.pass = pass;
  v.frame = frame_;
  v.viewProjection = viewProjection;
  v.eye = eye;
  v.mask = mask;
  entering_.clear();
  leaving_.clear();

  const Frustum frustum = Frustum::FromMatrix(viewProjection);
  auto test = [&](std::uint32_t s) {
    const CullRecord& rec = records_[s];
    const std::uint8_t eligible = Eligible(v, rec);
    Settle(v, s, eligible == kOut ? kOut : frustum.Intersects(rec.bounds) ? kSeen : kCulled);
  };
  if (moved) {
    for (const Cluster& c : clusters_) {
      std::uint8_t planes = 0;
      const Frustum::Side side = frustum.Classify(c.bounds, &planes);
      for (std::uint32_t i = c.begin; i < c.end; ++i) {
        const std::uint32_t s = clustered_[i];
        const CullRecord& rec = records_[s];
        if (rec.moving) continue;  // tested with the moving ones
        const std::uint8_t eligible = Eligible(v, rec);
        // Members lie within the planes the cluster does not cross.
        const bool seen = side == Frustum::Side::Inside ||
                          (side == Frustum::Side::Partly && frustum.Intersects(rec.bounds, planes));
        Settle(v, s, eligible == kOut ? kOut : seen ? kSeen : kCulled);
      }
    }
    for (std::uint32_t s : moving_) test(s);
  } else {
    // Enough for a view at rest: newcomers and changes of layer or shadow switch are all in
    // changed_.
    for (std::uint32_t s : changed_) test(s);
  }

  bool blendedMoved = eyeMoved;
  if (cold) {
    v.opaque.clear();
    v.blended.clear();
    for (std::uint32_t s : order_)
      if (v.state[s] == kSeen) AddDraws(v, s, v.opaque, v.blended);
    SortAll(v);
    return;
  }
  // Leaving goes before entering, because a slot with remade draws is in both lists; the other
  // order would erase its new draws.
  if (!leaving_.empty()) {
    for (std::uint32_t s : leaving_) gone_[s] = 1;
    auto left = [&](const MeshDraw& d) { return gone_[d.slot] != 0; };
    std::erase_if(v.opaque, left);
    const std::size_t blendedBefore = v.blended.size();
    std::erase_if(v.blended, left);
    blendedMoved |= v.blended.size() != blendedBefore;
    for (std::uint32_t s : leaving_) gone_[s] = 0;
  }
  if (!entering_.empty()) {
    const auto opaqueBefore = static_cast<std::ptrdiff_t>(v.opaque.size());
    const std::size_t blendedBefore = v.blended.size();
    for (std::uint32_t s : entering_) AddDraws(v, s, v.opaque, v.blended);
    auto before = v.pass == Pass::Shadow ? CasterBefore : OpaqueBefore;
    // Only the appended tail is sorted, then merged: 3 newcomers to 500 draws need a sort of 3 and
    // one merge pass.
    std::sort(v.opaque.begin() + opaqueBefore, v.opaque.end(), before);
    std::inplace_merge(v.opaque.begin(), v.opaque.begin() + opaqueBefore, v.opaque.end(), before);
    blendedMoved |= v.blended.size() != blendedBefore;
  }
  if (v.blended.empty()) return;
  // Blended draws that moved (or a moved eye) change the back-to-front order.
  for (std::uint32_t s : changed_) blendedMoved |= v.state[s] == kSeen;
  // Opaque draws need no such step, as none of their sort keys depends on position.
  if (!blendedMoved) return;
  for (MeshDraw& d : v.blended) {
    const Vec3 to = records_[d.slot].bounds.center - eye;
    d.distance = glm::dot(to, to);
  }
  std::sort(v.blended.begin(), v.blended.end(), BlendedBefore);
}

}  // namespace platform
