/*
 * Holds the entry points for the global physics settings and for ray, sphere-sweep and overlap
 * queries on the Bullet world. Setters write GlobalSettings first and then tell the world only if
 * there is one, so they also work before it exists. A query syncs the world from the scene for the
 * layers in its mask, lets a collector gather what passes QueryFilter, and sorts the result so
 * that equal runs agree. Ray and sweep hits go through Finish, which leaves one per collider,
 * nearest first; the single-hit calls take the front of that list.
 */
#include "platform/physics/physics.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cassert>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace platform {

using detail::FromBt;
using detail::GlobalSettings;
using detail::PhysicsWorld;
using detail::ToBt;

Transform* RaycastHit::transform() const {
  // The collider may have been destroyed since the query, so callers must expect nullptr.
  Collider* c = collider.Get();
  return c ? &c->transform() : nullptr;
}

// --- settings ------------------------------------------------------------------

Vec3 Physics::gravity() { return GlobalSettings().gravity; }

void Physics::SetGravity(const Vec3& gravity) {
  PhysicsWorld::EnsureHooks();
  GlobalSettings().gravity = gravity;
  if (auto* world = PhysicsWorld::IfExists()) world->ApplyGravity();
}

bool Physics::queriesHitTriggers() { return GlobalSettings().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) {
  PhysicsWorld::EnsureHooks();
  GlobalSettings().queriesHitTriggers = hit;
}

int Physics::solverIterations() { return GlobalSettings().solverIterations; }

double Physics::engineSeconds() { return PhysicsWorld::EngineSeconds(); }

void Physics::SetSolverIterations(int iterations) {
  PhysicsWorld::EnsureHooks();
  // The solver gets at least one iteration: 0 or a negative count is stored as 1.
  GlobalSettings().solverIterations = std::max(1, iterations);
  if (auto* world = PhysicsWorld::IfExists()) world->ApplySolverSettings();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  assert(a >= 0 && a < 32 && b >= 0 && b < 32);
  // With asserts compiled out this return still keeps a bad layer from indexing outside the matrix
  // or shifting by 32 or more.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  PhysicsWorld::EnsureHooks();
  auto& m = GlobalSettings().matrix;
  // A set bit means the two layers collide. Both rows change together to keep the matrix
  // symmetric: ignoring 9 and 24 clears bit 24 of row 9 and bit 9 of row 24.
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  if (auto* world = PhysicsWorld::IfExists()) world->FiltersChanged();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer counts as not ignored. One row is enough below, since IgnoreLayerCollision
  // writes both.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (GlobalSettings().matrix[a] & (1u << b)) == 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsWorld::Get().SetIgnored(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return PhysicsWorld::Ignored(a, b); }

void Physics::IgnoreCollisions(const std::vector<Collider*>& colliders, bool ignore) {
  PhysicsWorld& world = PhysicsWorld::Get();
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    // Starting at i + 1 visits each pair once and never pairs an entry with itself: three
    // colliders give (0,1), (0,2), (1,2). The pointers must not be null.
    for (std::size_t k = i + 1; k < colliders.size(); ++k) world.SetIgnored(*colliders[i], *colliders[k], ignore);
  }
}

void Physics::SyncTransforms() {
  if (auto* world = PhysicsWorld::IfExists()) world->SyncFromScene();
}

// --- queries -------------------------------------------------------------------

namespace {

bool HitsTriggers(QueryTriggerInteraction q) {
  // UseGlobal is looked up when the query runs, so a changed setting counts from the next query
  // on.
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && GlobalSettings().queriesHitTriggers);
}

// The filter every query applies per collider.
struct QueryFilter {
  LayerMask mask;
  bool triggers;
  // The coarse test, on a whole Bullet object. One without a single collider, such as a compound,
  // passes on its layer bits alone, even if it holds triggers; Accepts then judges the collider
  // that was hit.
  bool Object(const btCollisionObject* o) const {
    const detail::ObjectInfo* info = PhysicsWorld::InfoOf(o);
    if (!info || (info->layerBits & mask.value) == 0) return false;
    return triggers || !info->collider || !info->collider->isTrigger();
  }
  bool Accepts(const Collider* c) const {
    return c && mask.Contains(c->sceneObject().layer()) && (triggers || !c->isTrigger());
  }
};

RaycastHit MakeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  return hit;
}

// Keeps the nearest hit per collider, then sorts by distance (ties by
// creation order, so equal runs give equal lists).
void Finish(std::vector<RaycastHit>& hits) {
  // Sorting has to come before the duplicates go: the first hit of a collider is then its nearest.
  // Hits on A at 2, B at 3 and A at 5 leave A at 2 and B at 3. The comparison reads serials, so
  // the colliders must still exist.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider.Get()->Serial() < b.collider.Get()->Serial();
  });
  std::vector<RaycastHit> unique;
  unique.reserve(hits.size());
  for (const RaycastHit& h : hits) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; });
    if (!seen) unique.push_back(h);
  }
  hits.swap(unique);
}

// The collider a ray or sweep result stands for, if the filter takes it, and
// the hit normal in world space.
bool Resolve(const QueryFilter& filter, const btCollisionObject* object,
             const btCollisionWorld::LocalShapeInfo* shapeInfo, const btVector3& normalLocal, bool normalInWorld,
             Collider*& collider, btVector3& normal) {
  // For a compound, Bullet puts the child's index in m_triangleIndex; without shape info -1 is
  // passed, as for an object with one collider.
  collider = PhysicsWorld::ColliderOf(object, shapeInfo ? shapeInfo->m_triangleIndex : -1);
  if (!filter.Accepts(collider)) return false;
  // A local normal is only rotated, not moved, into world space. On refusal above, `normal` is
  // left unset.
  normal = normalInWorld ? normalLocal : object->getWorldTransform().getBasis() * normalLocal;
  return true;
}

// A Bullet query callback that skips objects the filter rules out.
template <typename Callback>
struct Filtered : Callback {
  QueryFilter filter;
  // This replaces Bullet's own group and mask test, so the query's filter alone decides.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

struct RayCollector final : Filtered<btCollisionWorld::RayResultCallback> {
  btVector3 from, to;
  float length;
  bool all;
  std::vector<RaycastHit> hits;
  // Bullet goes on with the fraction returned here. Looking for the nearest hit, it shrinks to
  // that hit and cuts off what lies behind; with `all` it stays put, so farther hits are reported
  // too. A refused collider leaves it unchanged, and the ray passes through.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = nullptr;
    btVector3 normal;
    if (!Resolve(filter, r.m_collisionObject, r.m_localShapeInfo, r.m_hitNormalLocal, normalInWorldSpace, c, normal))
      return m_closestHitFraction;
    const btVector3 point = from.lerp(to, r.m_hitFraction);
    // The fraction is of the whole ray: 0.25 on a ray of length 20 is a distance of 5.
    hits.push_back(MakeHit(c, FromBt(point), glm::normalize(FromBt(normal)), r.m_hitFraction * length));
    m_collisionObject = r.m_collisionObject;
    if (!all) m_closestHitFraction = r.m_hitFraction;
    return all ? m_closestHitFraction : r.m_hitFraction;
  }
};

struct SweepCollector final : Filtered<btCollisionWorld::ConvexResultCallback> {
  float length;
  std::vector<RaycastHit> hits;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c = nullptr;
    btVector3 normal;
    if (!Resolve(filter, r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitNormalLocal, normalInWorldSpace, c,
                 normal))
      return m_closestHitFraction;
    // Despite its name, m_hitPointLocal is in world space for a convex sweep. The distance is how
    // far the sphere's centre travels, not how far away the touched point is.
    hits.push_back(MakeHit(c, FromBt(r.m_hitPointLocal), glm::normalize(FromBt(normal)), r.m_hitFraction * length));
    return m_closestHitFraction;  // keep sweeping: every hit is collected
  }
};

struct OverlapCollector final : Filtered<btCollisionWorld::ContactResultCallback> {
  std::vector<Collider*> found;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // One wrapper is the query shape; the other names the collider by its
    // (child) shape.
    for (const btCollisionObjectWrapper* w : {w0, w1}) {
      // The query shape is newly made and has no user pointer, so its wrapper drops out here.
      auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer());
      // Bullet calls this per contact point, so one collider can turn up several times.
      if (c && filter.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    }
    return 0;
  }
};

std::vector<Collider*> Overlap(btCollisionShape& shape, const Vec3& center, const Quat& rotation, LayerMask mask,
                               QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Get();
  // Brings in scene changes made since the last step, which the test would otherwise miss.
  world.SyncFromScene(mask.value);
  // The probe is never added to the world; it lives for this one test.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(ToBt(rotation), ToBt(center)));
  OverlapCollector collector;
  collector.filter = {mask, HitsTriggers(triggers)};
  world.bt().contactTest(&probe, collector);
  std::sort(collector.found.begin(), collector.found.end(),
            [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
  // `found` is a member, not a local, so without the move it would be copied.
  return std::move(collector.found);
}

// Where a ray from `from` to `to` enters a box shape, worked out exactly (the
// general cast converges to a tolerance and strays near edges): the fraction
// of the way and the face's normal. A ray that starts inside or on the box
// does not meet it.
bool RayBox(const btTransform& pose, const btBoxShape& box, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  // The box shape stores its half extents less the margin; adding it back gives the full size.
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btTransform toBox = pose.inverse();
  const btVector3 start = toBox * from;
  // `way` is not normalised, so the plane crossings below come out directly as fractions of the
  // ray.
  const btVector3 way = toBox * to - start;
  // The part of the ray inside all slabs looked at so far, starting as the whole segment. With
  // half extent 1, start -3 and way 4 on one axis, t0 is 0.5 and t1 is 1, so the ray enters half
  // way along.
  btScalar enter = 0, leave = 1;
  int face = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of faces there is no crossing to divide for: the ray lies between them
    // all the way or misses the box.
    if (btFabs(way[axis]) < btScalar(1e-12)) {
      if (btFabs(start[axis]) > half[axis]) return false;
      continue;
    }
    const btScalar t0 = (-half[axis] - start[axis]) / way[axis];
    const btScalar t1 = (half[axis] - start[axis]) / way[axis];
    // Strictly greater, so a start exactly on a face (crossing at 0) sets no face and ends as no
    // hit.
    if (std::min(t0, t1) > enter) {
      enter = std::min(t0, t1);
      face = axis;
    }
    leave = std::min(leave, std::max(t0, t1));
    // The ray has left one slab before entering another.
    if (enter > leave) return false;
  }
  if (face < 0) return false;
  btVector3 local(0, 0, 0);
  // Moving towards +axis, the ray comes in through the negative face, and the other way round.
  local[face] = way[face] > 0 ? -1 : 1;
  normal = pose.getBasis() * local;
  fraction = enter;
  return true;
}

// One object against the collector's ray: a box exactly, any other shape
// through Bullet.
void RayObject(btCollisionObject& o, RayCollector& collector) {
  const btCollisionShape* shape = o.getCollisionShape();
  // Only the object's outer shape is looked at, so a box inside a compound still goes through
  // Bullet.
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar fraction;
    btVector3 normal;
    if (RayBox(o.getWorldTransform(), *static_cast<const btBoxShape*>(shape), collector.from, collector.to, fraction,
               normal) &&
        fraction < collector.m_closestHitFraction) {
      // RayBox has already turned the normal into world space, hence the `true` below.
      btCollisionWorld::LocalRayResult result(&o, nullptr, normal, fraction);
      collector.addSingleResult(result, true);
    }
    return;
  }
  // A ray test uses only the origins of these transforms, so the rotation is left at identity.
  const btTransform from(btQuaternion::getIdentity(), collector.from);
  const btTransform to(btQuaternion::getIdentity(), collector.to);
  btCollisionWorld::rayTestSingle(from, to, &o, shape, o.getWorldTransform(), collector);
}

// The broadphase's walk along a ray, each object it passes tested as above.
struct RayWalk final : btBroadphaseRayCallback {
  RayCollector& collector;
  explicit RayWalk(RayCollector& c) : collector(c) {
    btVector3 direction = c.to - c.from;
    // Bullet's box test wants a unit direction and the length apart. The division needs a ray that
    // is not empty, which Ray checks first.
    m_lambda_max = direction.length();
    direction /= m_lambda_max;
    for (int axis = 0; axis < 3; ++axis) {
      // An axis the ray does not move along gets a huge number in place of 1/0.
      m_rayDirectionInverse[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0;
    }
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (collector.m_closestHitFraction == btScalar(0)) return false;  // nothing can be nearer
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (collector.needsCollision(o->getBroadphaseHandle())) RayObject(*o, collector);
    return true;
  }
};

std::vector<RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                            QueryTriggerInteraction triggers, bool all) {
  // A direction shorter than about 1e-6 cannot be normalised reliably.
  if (glm::dot(direction, direction) < 1e-12f || maxDistance <= 0.0f) return {};
  PhysicsWorld& world = PhysicsWorld::Get();
  world.SyncFromScene(mask.value);
  const float length = std::min(maxDistance, Physics::kUnlimited);
  RayCollector collector;
  collector.filter = {mask, HitsTriggers(triggers)};
  collector.from = ToBt(origin);
  // The length of `direction` does not count: (0, 0, 5) with a maxDistance of 10 ends 10 away.
  collector.to = ToBt(origin + glm::normalize(direction) * length);
  collector.length = length;
  collector.all = all;
  // A ray on a few layers (the floors) tests their objects directly; the
  // broadphase would walk past every body part in the way first.
  constexpr std::size_t kDirectObjects = 48;
  // Shared between calls to reuse its storage, so Ray must not run on two threads at once or be
  // entered again inside the loop.
  static std::vector<btCollisionObject*> objects;
  if (world.ObjectsOn(mask.value, kDirectObjects, objects)) {
    for (btCollisionObject* o : objects) {
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      btScalar param = 1;
      btVector3 normal;
      // The cheap bounding box test comes before the exact one. `param` starts at 1 to limit it to
      // the ray's length; its results are not used.
      if (!collector.needsCollision(o->getBroadphaseHandle()) ||
          !btRayAabb(collector.from, collector.to, proxy->m_aabbMin, proxy->m_aabbMax, param, normal))
        continue;
      RayObject(*o, collector);
    }
  } else {
    RayWalk walk(collector);
    world.bt().getBroadphase()->rayTest(collector.from, collector.to, walk);
  }
  Finish(collector.hits);
  // Even a nearest-only ray may have stored several hits, one each time a nearer one turned up.
  if (!all && collector.hits.size() > 1) collector.hits.resize(1);
  return std::move(collector.hits);
}

std::vector<RaycastHit> Sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              LayerMask mask, QueryTriggerInteraction triggers) {
  // Unlike Ray, a maxDistance of 0 is let through: colliders around the start still count.
  if (glm::dot(direction, direction) < 1e-12f || radius <= 0.0f || maxDistance < 0.0f) return {};
  PhysicsWorld& world = PhysicsWorld::Get();
  world.SyncFromScene(mask.value);
  const Vec3 dir = glm::normalize(direction);
  const float length = std::min(maxDistance, Physics::kUnlimited);
  btSphereShape sphere(radius);
  // Colliders the sphere starts in: distance 0, at the start.
  std::vector<RaycastHit> hits;
  // A sphere that starts inside has no face it came through, so the normal simply points back
  // against the sweep.
  for (Collider* c : Overlap(sphere, origin, QuatIdentity(), mask, triggers)) hits.push_back(MakeHit(c, origin, -dir, 0));
  SweepCollector collector;
  collector.filter = {mask, HitsTriggers(triggers)};
  collector.length = length;
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  world.bt().convexSweepTest(&sphere, from, to, collector);
  // The start overlaps stay in front: if the sweep also reports such a collider at distance 0, the
  // stable sort in Finish keeps the overlap's entry.
  hits.insert(hits.end(), collector.hits.begin(), collector.hits.end());
  Finish(hits);
  return hits;
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits = Ray(origin, direction, maxDistance, mask, triggers, false);
  if (hits.empty()) return false;
  // On a miss `hit` is left untouched.
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction triggers) {
  return Ray(origin, direction, maxDistance, mask, triggers, true);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits = Sweep(origin, radius, direction, maxDistance, mask, triggers);
  if (hits.empty()) return false;
  // This can be a collider the sphere already touched at the start, with distance 0.
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  return Sweep(origin, radius, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
  if (radius <= 0.0f) return {};
  btSphereShape sphere(radius);
  return Overlap(sphere, center, QuatIdentity(), mask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           LayerMask mask, QueryTriggerInteraction triggers) {
  // Signs are dropped and flat boxes get a little thickness: (-2, 0, 1) becomes (2, 0.0001, 1).
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  // Bullet adds the old margin back to the stored extents, so the box keeps its size.
  box.setMargin(0);
  return Overlap(box, center, rotation, mask, triggers);
}

}  // namespace platform
