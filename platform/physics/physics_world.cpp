#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <span>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace platform::detail {
namespace {

PhysicsWorld* g_world = nullptr;

// Shape pairs inside compounds: the layer matrix and the ignored pairs per
// collider.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
  const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
  if (!c0 || !c1) return true;
  return (GlobalSettings().matrix[PhysicsWorld::LayerOf(*c0)] & (1u << PhysicsWorld::LayerOf(*c1))) &&
         !PhysicsWorld::Ignored(*c0, *c1);
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// What the near test needs of an object's shape, kept on the object's info
// until the shape is rebuilt: Bullet's contact threshold (working it out walks
// the shape's bounds) and the shape's bounds in its own frame.
const ObjectInfo* ShapeFacts(const btCollisionObject& o) {
  const btCollisionShape* shape = o.getCollisionShape();
  auto* info = static_cast<ObjectInfo*>(o.getUserPointer());
  if (!info) return nullptr;
  if (info->thresholdShape != shape) {
    info->thresholdShape = shape;
    info->contactThreshold = shape->getContactBreakingThreshold(gContactBreakingThreshold);
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    info->localCenter = (low + high) * btScalar(0.5);
    info->localHalf = (high - low) * btScalar(0.5);
    // Unbounded shapes (a plane) have no box to test.
    info->boxed = info->localHalf.length2() < btScalar(1e12);
  }
  return info;
}

// Whether the shapes' own boxes, turned with the objects, are apart by more
// than `distance` along one of their six face directions. A box holds its
// shape, margin included, so the shapes are then at least that far apart.
bool TurnedBoxesApart(const btCollisionObject& a, const ObjectInfo& fa, const btCollisionObject& b,
                      const ObjectInfo& fb, btScalar distance) {
  const btMatrix3x3& ra = a.getWorldTransform().getBasis();
  const btMatrix3x3& rb = b.getWorldTransform().getBasis();
  const btVector3 d = a.getWorldTransform() * fa.localCenter - b.getWorldTransform() * fb.localCenter;
  // turn[i][j]: A's axis i against B's axis j (columns are the local axes in the world).
  const btMatrix3x3 turn = ra.transposeTimes(rb);
  const btMatrix3x3 size = turn.absolute();
  for (int i = 0; i < 3; ++i) {
    const btScalar along = btFabs(ra.getColumn(i).dot(d));
    if (along > fa.localHalf[i] + size.getRow(i).dot(fb.localHalf) + distance) return true;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar along = btFabs(rb.getColumn(j).dot(d));
    if (along > fb.localHalf[j] + size.getColumn(j).dot(fa.localHalf) + distance) return true;
  }
  return false;
}

// A pair whose objects cannot be within contact distance runs no narrow test:
// its manifolds are emptied, as the test would have left them. Two checks,
// cheapest first:
// - The boxes of this step's broadphase are each the shape's bounds (margin
//   included) grown by the default contact threshold. Bullet keeps a pair in
//   its cache for a while after they have drifted apart (it rechecks a tenth
//   of its pairs a step), so a gap between them is common.
// - Boxes that overlap may still hold shapes far apart (a limb lying askew
//   fills a fraction of its box): the shapes' own boxes, turned as the objects
//   are, are then tried.
bool FartherThanContact(const btBroadphaseProxy& a, const btBroadphaseProxy& b, const btCollisionObject& oa,
                        const btCollisionObject& ob) {
  btScalar gap = 0;
  for (int axis = 0; axis < 3; ++axis) {
    gap = std::max(gap, b.m_aabbMin[axis] - a.m_aabbMax[axis]);
    gap = std::max(gap, a.m_aabbMin[axis] - b.m_aabbMax[axis]);
  }
  const ObjectInfo* fa = ShapeFacts(oa);
  const ObjectInfo* fb = ShapeFacts(ob);
  if (!fa || !fb) return false;
  // The pair's own threshold grows with its shapes (large ones keep points
  // from farther away).
  const btScalar reach = std::min(fa->contactThreshold, fb->contactThreshold);
  if (gap > 0 && gap + 2 * gContactBreakingThreshold > reach) return true;
  return fa->boxed && fb->boxed && TurnedBoxesApart(oa, *fa, ob, *fb, reach);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // The usual path asks needsCollision itself: a pair that does not need it
  // is left alone either way.
  if (!FartherThanContact(*pair.m_pProxy0, *pair.m_pProxy1, *a, *b)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!pair.m_algorithm || !dispatcher.needsCollision(a, b)) return;
  btManifoldArray manifolds;
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i)
    if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
}

bool Near(const Vec3& a, const Vec3& b, float tolerance) {
  const Vec3 d = glm::abs(a - b);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}
bool Near(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f; }

// Bullet damps by (1 − d)^dt per step; this d gives the 1/(1 + drag·dt) of
// the component's documentation.
btScalar DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0;
  const double keep = std::pow(1.0 + double(drag) * dt, -1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

int Depth(const SceneObject& o) {
  int depth = 0;
  for (const SceneObject* p = o.parentObject(); p; p = p->parentObject()) ++depth;
  return depth;
}

// Shape pose of a collider in world space: its object's pose, with the centre
// offset scaled.
void ColliderWorldPose(const Collider& c, Vec3& position, Quat& rotation) {
  const Transform& t = c.sceneObject().transform();
  position = t.TransformPoint(c.center());
  rotation = t.rotation();
}

}  // namespace

int PhysicsWorld::LayerOf(const Collider& c) { return c.state_->layer; }

void PhysicsWorld::MaterialChanged(Collider& c) {
  c.state_->objectDirty = true;
  if (Rigidbody* body = c.state_->body) body->state_->shapeDirty = true;
}

Settings& GlobalSettings() {
  static Settings settings;
  return settings;
}

bool LayersCollide(std::uint32_t a, std::uint32_t b) {
  const Settings& s = GlobalSettings();
  while (a) {
    const int layer = std::countr_zero(a);
    if (s.matrix[layer] & b) return true;
    a &= a - 1;
  }
  return false;
}

// Broadphase: which object pairs are worth a closer look.
struct PhysicsWorld::Filter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const ObjectInfo* a = o0 ? InfoOf(o0) : nullptr;
    const ObjectInfo* b = o1 ? InfoOf(o1) : nullptr;
    if (!a || !b) {
      return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
             (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    }
    if (!a->body && !b->body) return false;          // two static colliders
    // Nothing moves either of two solids that are kinematic or static: they
    // make no contacts (triggers still meet them).
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() &&
        o0->hasContactResponse() && o1->hasContactResponse())
      return false;
    if (a->body && a->body == b->body) return false;  // parts of one body
    return LayersCollide(a->layerBits, b->layerBits) && !AllPairsIgnored(*a, *b);
  }
};

// --- pairs set never to collide ------------------------------------------------

namespace {
// One of 64 bits per collider: a set of them tells most non-members at once
// (the pair filters ask for every pair of compound children, every step).
std::uint64_t IgnoreBit(const Collider* c) {
  return std::uint64_t{1} << ((reinterpret_cast<std::uintptr_t>(c) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
}
void InsertSorted(ColliderState& s, Collider* c) {
  auto at = std::lower_bound(s.ignored.begin(), s.ignored.end(), c);
  if (at == s.ignored.end() || *at != c) s.ignored.insert(at, c);
  s.ignoredBits |= IgnoreBit(c);
}
void EraseSorted(ColliderState& s, Collider* c) {
  auto at = std::lower_bound(s.ignored.begin(), s.ignored.end(), c);
  if (at != s.ignored.end() && *at == c) s.ignored.erase(at);
  s.ignoredBits = 0;
  for (const Collider* other : s.ignored) s.ignoredBits |= IgnoreBit(other);
}
}  // namespace

bool PhysicsWorld::Ignored(const Collider& a, const Collider& b) {
  const ColliderState& s = *a.state_;
  if (!(s.ignoredBits & IgnoreBit(&b))) return false;
  return std::binary_search(s.ignored.begin(), s.ignored.end(), const_cast<Collider*>(&b));
}

void PhysicsWorld::SetIgnored(Collider& a, Collider& b, bool ignore) {
  if (&a == &b || Ignored(a, b) == ignore) return;
  if (ignore) {
    InsertSorted(*a.state_, &b);
    InsertSorted(*b.state_, &a);
  } else {
    EraseSorted(*a.state_, &b);
    EraseSorted(*b.state_, &a);
  }
  btCollisionObject* oa = ObjectOf(a);
  btCollisionObject* ob = ObjectOf(b);
  if (oa && ob && oa != ob) RefreshPair(*oa, *ob);
}

void PhysicsWorld::ForgetIgnores(Collider& c) {
  for (Collider* other : c.state_->ignored) EraseSorted(*other->state_, &c);
  c.state_->ignored.clear();
  c.state_->ignoredBits = 0;
}

btCollisionObject* PhysicsWorld::ObjectOf(Collider& c) {
  const ColliderState& s = *c.state_;
  if (!s.registered) return nullptr;
  if (s.object && s.inWorld) return s.object.get();
  if (s.body && !c.isTrigger() && s.body->state_->inWorld) return s.body->state_->body.get();
  return nullptr;
}

void PhysicsWorld::RefreshPair(btCollisionObject& a, btCollisionObject& b) {
  btBroadphaseProxy* pa = a.getBroadphaseHandle();
  btBroadphaseProxy* pb = b.getBroadphaseHandle();
  if (!pa || !pb) return;
  btOverlappingPairCache& cache = *broadphase_->getOverlappingPairCache();
  const bool wanted = filter_->needBroadphaseCollision(pa, pb);
  if (btBroadphasePair* pair = cache.findPair(pa, pb)) {
    // Dropped, or its contact points start over (compound children that no
    // longer collide leave none behind).
    if (wanted) {
      cache.cleanOverlappingPair(*pair, dispatcher_.get());
    } else {
      cache.removeOverlappingPair(pa, pb, dispatcher_.get());
    }
  } else if (wanted && TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
    // The broadphase finds pairs as boxes start to overlap: one that already
    // does is added here.
    cache.addOverlappingPair(pa, pb);
  }
}

bool PhysicsWorld::AllPairsIgnored(const ObjectInfo& a, const ObjectInfo& b) {
  // The colliders whose shapes an object carries: its own, or its body's solids.
  auto shapes = [](const ObjectInfo& info) -> std::span<Collider* const> {
    if (info.collider) return {&info.collider, 1};
    if (info.body) return info.body->state_->solids;
    return {};
  };
  const std::span<Collider* const> sa = shapes(a);
  const std::span<Collider* const> sb = shapes(b);
  if (sa.empty() || sb.empty()) return false;
  for (const Collider* x : sa) {
    for (const Collider* y : sb)
      if (!Ignored(*x, *y)) return false;
  }
  return true;
}

// --- lifetime --------------------------------------------------------------------

void PhysicsWorld::EnsureHooks() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  FrameLoop::AddHook(FramePhase::StepPhysics, [] {
    if (g_world) g_world->Step(Time::fixedDeltaTime());
  });
  FrameLoop::AddResetHook([] {
    delete g_world;
    g_world = nullptr;
    GlobalSettings() = Settings{};
  });
}

PhysicsWorld& PhysicsWorld::Get() {
  EnsureHooks();
  if (!g_world) g_world = new PhysicsWorld();
  return *g_world;
}

PhysicsWorld* PhysicsWorld::IfExists() { return g_world; }

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  filter_ = std::make_unique<Filter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Only awake objects move between steps on their own; everything the scene
  // moves is re-boxed when it is synced, so the sleeping and static ones are
  // left where they are.
  world_->setForceUpdateAllAabbs(false);
  dispatcher_->setNearCallback(&NearCallback);
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  ApplyGravity();
  ApplySolverSettings();
}

PhysicsWorld::~PhysicsWorld() {
  // Normally empty by now (the scenes went first); let go of what is left.
  for (Joint* j : joints_) ReleaseJoint(*j);
  for (Collider* c : colliders_) {
    RemoveOwnObject(*c->state_);
    c->state_->registered = false;
  }
  for (Rigidbody* b : bodies_) {
    if (b->state_->inWorld) world_->removeRigidBody(b->state_->body.get());
    b->state_->inWorld = false;
    b->state_->registered = false;
  }
}

void PhysicsWorld::ApplyGravity() {
  world_->setGravity(ToBt(GlobalSettings().gravity));
  for (Rigidbody* b : bodies_) ApplyGravityTo(*b);
}

void PhysicsWorld::ApplyGravityTo(Rigidbody& b) {
  btRigidBody& body = *b.state_->body;
  if (b.useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(GlobalSettings().gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::ApplySolverSettings() {
  world_->getSolverInfo().m_numIterations = std::max(1, GlobalSettings().solverIterations);
}

// --- registration ----------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.registered) return;
  s.registered = true;
  s.needsResolve = true;
  s.objectDirty = true;
  s.stamp = 0;
  s.layer = c.sceneObject().layer();
  s.layerStamp = c.sceneObject().LayerStamp();
  colliders_.push_back(&c);
  onLayer_[s.layer].push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderState& s = *c.state_;
  if (!s.registered) return;
  s.registered = false;
  std::erase(colliders_, &c);
  std::erase(onLayer_[s.layer], &c);
  if (s.body) {
    BodyState& bs = *s.body->state_;
    std::erase(bs.members, &c);
    bs.shapeDirty = true;
    s.body = nullptr;
  }
  RemoveOwnObject(s);
  s.needsResolve = true;
  EndPairsOf(c);
}

void PhysicsWorld::RemoveOwnObject(ColliderState& s) {
  if (s.object && s.inWorld) {
    WakeTouching(*s.object);
    world_->removeCollisionObject(s.object.get());
  }
  s.inWorld = false;
}

// Bodies asleep on something that goes would stay where it held them: they
// wake, and fall or settle anew.
void PhysicsWorld::WakeTouching(btCollisionObject& leaving) {
  const btBroadphaseProxy* proxy = leaving.getBroadphaseHandle();
  if (!proxy) return;
  btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy   ? pairs[i].m_pProxy1
                                     : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                                   : nullptr;
    if (!other) continue;
    auto* object = static_cast<btCollisionObject*>(other->m_clientObject);
    if (!object->isStaticOrKinematicObject() && !object->isActive()) object->activate(true);
  }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.registered) return;
  s.registered = true;
  s.shapeDirty = true;
  s.stamp = 0;
  bodies_.push_back(&b);
  // Colliders at and below this object may now belong to it.
  for (Collider* c : b.sceneObject().GetComponentsInChildren<Collider>(true)) c->state_->needsResolve = true;
  // Only the joints that can use the new body are built again: those on its
  // object and those tied to it. Every other joint is either built already,
  // on bodies this one does not change, or still waiting and tried anyway.
  for (Joint* j : joints_) {
    if (&j->sceneObject() == &b.sceneObject() || j->connectedBody_.Id() == b.Id()) j->state_->dirty = true;
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (!s.registered) return;
  s.registered = false;
  // Joints on or to this body let go of it first; they are built again once
  // their bodies are back. Every other joint keeps its constraint (and its
  // bodies sleep on): a joint still waiting is tried each pass anyway.
  for (Joint* j : joints_) {
    JointState& js = *j->state_;
    if (js.bodyA != &b && js.bodyB != &b) continue;
    ReleaseJoint(*j);
    js.dirty = true;
  }
  for (Collider* c : s.members) {
    c->state_->body = nullptr;
    c->state_->needsResolve = true;
  }
  s.members.clear();
  s.solids.clear();
  if (s.inWorld) {
    WakeTouching(*s.body);
    world_->removeRigidBody(s.body.get());
  }
  s.inWorld = false;
  std::erase(bodies_, &b);
}

void PhysicsWorld::AddJoint(Joint& j) {
  JointState& s = *j.state_;
  if (s.registered) return;
  s.registered = true;
  s.dirty = true;
  joints_.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  JointState& s = *j.state_;
  if (!s.registered) return;
  ReleaseJoint(j);
  s.registered = false;
  std::erase(joints_, &j);
}

void PhysicsWorld::ReleaseJoint(Joint& j) {
  JointState& s = *j.state_;
  if (s.constraint) {
    world_->removeConstraint(s.constraint.get());
    s.constraint.reset();
  }
  s.bodyA = s.bodyB = nullptr;
}

// --- taking in the scene -------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(SceneObject& object) {
  for (SceneObject* o = &object; o; o = o->parentObject()) {
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state_->registered) return rb;
  }
  return nullptr;
}

bool PhysicsWorld::ChainIntact(const Collider& c) {
  const ColliderState& s = *c.state_;
  const SceneObject* o = &c.sceneObject();
  for (std::size_t i = 0; i < s.chain.size(); ++i) {
    if (!o || o->Id() != s.chain[i]) return false;
    if (i + 1 < s.chain.size()) o = o->parentObject();
  }
  // A static collider's chain ends at a root: it must still be one.
  return s.body || (o && !o->parentObject());
}

void PhysicsWorld::SyncFromScene(std::uint32_t layers) {
  // Parents change only with the hierarchy and layers only through SetLayer:
  // while neither moved on since the last pass, no collider's chain or layer
  // needs a look (a pass per query, so this is most of them).
  const std::uint64_t hierarchy = Scene::AnyHierarchyVersion();
  const std::uint64_t layerChanges = SceneObject::AnyLayerChange();
  const bool reparented = hierarchy != syncedHierarchy_;
  const bool relayered = layerChanges != syncedLayers_;
  if (layers != kAllLayers && !reparented && !relayered && !filtersDirty_) {
    // A query sees only colliders on its layers, and the bodies they ride
    // on; joints do not change what it finds. The step takes in the rest.
    ++queryPass_;
    for (std::uint32_t bits = layers; bits; bits &= bits - 1) {
      for (Collider* c : onLayer_[std::countr_zero(bits)]) {
        SyncCollider(*c, false, false);
        Rigidbody* body = c->state_->body;
        if (!body || body->state_->queryPass == queryPass_) continue;
        body->state_->queryPass = queryPass_;
        SyncBody(*body);
      }
    }
    return;
  }
  syncedHierarchy_ = hierarchy;
  syncedLayers_ = layerChanges;
  if (filtersDirty_) {
    filtersDirty_ = false;
    for (Rigidbody* b : bodies_) b->state_->readd = true;
    for (Collider* c : colliders_) c->state_->readd = true;
  }
  for (Collider* c : colliders_) SyncCollider(*c, reparented, relayered);
  for (Rigidbody* b : bodies_) SyncBody(*b);
  for (Joint* j : joints_) SyncJoint(*j);
}

void PhysicsWorld::SyncCollider(Collider& c, bool checkChain, bool checkLayer) {
  ColliderState& s = *c.state_;
  SceneObject& owner = c.sceneObject();
  if (!s.needsResolve && checkChain && !ChainIntact(c)) s.needsResolve = true;

  if (s.needsResolve) {
    s.needsResolve = false;
    Rigidbody* body = FindBody(owner);
    if (body != s.body) {
      if (s.body) {
        std::erase(s.body->state_->members, &c);
        s.body->state_->shapeDirty = true;
      }
      if (body) body->state_->members.push_back(&c);
      s.body = body;
    }
    if (body) body->state_->shapeDirty = true;
    s.chain.clear();
    for (SceneObject* o = &owner; o; o = o->parentObject()) {
      s.chain.push_back(o->Id());
      if (o == (body ? &body->sceneObject() : nullptr)) break;
    }
    s.stamp = 0;
    s.objectDirty = true;
  }

  if (checkLayer && owner.LayerStamp() != s.layerStamp) {
    s.layerStamp = owner.LayerStamp();
    if (owner.layer() != s.layer) {
      std::erase(onLayer_[s.layer], &c);
      s.layer = owner.layer();
      onLayer_[s.layer].push_back(&c);
      if (s.body && !c.isTrigger()) {
        s.body->state_->shapeDirty = true;  // recomputes the body's layer bits
        s.body->state_->readd = true;
      } else {
        s.readd = true;
        s.objectDirty = true;
      }
    }
  }

  bool shapeChanged = false;
  const std::uint64_t stamp = owner.transform().ChangeStamp();
  if (stamp != s.stamp || s.shapeDirty) {
    s.stamp = stamp;
    const Vec3 scale = glm::abs(owner.transform().lossyScale());
    if (s.shapeDirty || !Near(scale, s.shapeScale, 1e-6f)) {
      s.shape = c.BuildShape(scale);
      if (s.shape) s.shape->setUserPointer(&c);
      s.shapeScale = scale;
      s.shapeDirty = false;
      shapeChanged = true;
    }
    Vec3 position;
    Quat rotation;
    ColliderWorldPose(c, position, rotation);
    if (s.body && !c.isTrigger()) {
      const Transform& bt = s.body->sceneObject().transform();
      const Quat inv = glm::inverse(bt.rotation());
      const Vec3 localPos = inv * (position - bt.position());
      const Quat localRot = glm::normalize(inv * rotation);
      if (shapeChanged || !Near(localPos, s.localPosition, 1e-5f) || !Near(localRot, s.localRotation)) {
        s.localPosition = localPos;
        s.localRotation = localRot;
        s.body->state_->shapeDirty = true;
      }
    } else {
      s.localPosition = position;
      s.localRotation = rotation;
      s.objectDirty = true;
    }
  }

  // Static solids and triggers are objects of their own.
  const bool ownObject = s.shape && (c.isTrigger() || !s.body);
  if (!ownObject) {
    RemoveOwnObject(s);
    return;
  }
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserPointer(&s.info);
    shapeChanged = true;
  }
  btCollisionObject& object = *s.object;
  if (shapeChanged) {
    object.setCollisionShape(s.shape.get());
    s.info.thresholdShape = nullptr;
    if (s.inWorld) {
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), dispatcher_.get());
    }
    s.objectDirty = true;
  }
  if (!s.objectDirty && !s.readd && s.inWorld) return;
  s.objectDirty = false;
  s.info.body = s.body;
  s.info.collider = &c;
  s.info.layerBits = 1u << s.layer;
  int flags = object.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // A trigger riding on a body is checked every step, awake or not; a static
  // object counts as asleep, so Bullet skips its pairs with sleeping bodies.
  object.forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object.setFriction(c.material().friction);
  object.setRestitution(c.material().bounciness);
  object.setWorldTransform(btTransform(ToBt(s.localRotation), ToBt(s.localPosition)));
  if (s.inWorld && s.readd) RemoveOwnObject(s);
  s.readd = false;
  if (!s.inWorld) {
    world_->addCollisionObject(&object, -1, -1);
    s.inWorld = true;
  } else {
    world_->updateSingleAabb(&object);
  }
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& b) {
  BodyState& s = *b.state_;
  s.shapeDirty = false;
  s.info.thresholdShape = nullptr;
  std::sort(s.members.begin(), s.members.end(),
            [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
  s.solids.clear();
  for (Collider* c : s.members)
    if (!c->isTrigger() && c->state_->shape) s.solids.push_back(c);

  // Mass spread over the solids by volume; centre of mass and inertia follow.
  const std::size_t n = s.solids.size();
  std::vector<float> masses(n, 0.0f);
  float totalVolume = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    masses[i] = s.solids[i]->Volume(s.solids[i]->state_->shapeScale);
    totalVolume += masses[i];
  }
  for (std::size_t i = 0; i < n; ++i)
    masses[i] = totalVolume > 0.0f ? b.mass() * masses[i] / totalVolume : b.mass() / float(n);
  Vec3 com(0.0f);
  for (std::size_t i = 0; i < n; ++i) com += masses[i] * s.solids[i]->state_->localPosition;
  if (n > 0) com /= b.mass();

  btRigidBody& body = *s.body;
  btCollisionShape* shape = nullptr;
  btVector3 inertia(0, 0, 0);
  // A lone solid needs no compound: the body's frame takes its turn, and its
  // inertia is then exact.
  Quat turn = QuatIdentity();
  if (n == 1) {
    shape = s.solids[0]->state_->shape.get();
    if (!Near(s.solids[0]->state_->localRotation, QuatIdentity())) turn = s.solids[0]->state_->localRotation;
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) shape->calculateLocalInertia(b.mass(), inertia);
    s.compound.reset();
  } else {
    s.compound = std::make_unique<btCompoundShape>(n > 8);
    Mat3 tensor(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
      const ColliderState& cs = *s.solids[i]->state_;
      s.compound->addChildShape(btTransform(ToBt(cs.localRotation), ToBt(cs.localPosition - com)), cs.shape.get());
      btVector3 local(0, 0, 0);
      if (cs.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) cs.shape->calculateLocalInertia(masses[i], local);
      const Mat3 r = glm::mat3_cast(cs.localRotation);
      const Vec3 d = cs.localPosition - com;
      tensor += r * Mat3(Vec3(local.x(), 0, 0), Vec3(0, local.y(), 0), Vec3(0, 0, local.z())) * glm::transpose(r);
      tensor += masses[i] * (glm::dot(d, d) * Mat3(1.0f) - glm::outerProduct(d, d));
    }
    if (n == 0) {
      // No colliders: a solid sphere of 1 m diameter.
      tensor = Mat3(0.1f * b.mass());
    }
    inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    shape = s.compound.get();
  }
  if (shape != body.getCollisionShape()) {
    body.setCollisionShape(shape);
    if (s.inWorld) {
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), dispatcher_.get());
    }
  }
  const bool turned = turn != QuatIdentity();
  if (!Near(com, s.com, 1e-6f) || turned != s.turned || (turned && !Near(turn, s.frameTurn))) {
    s.com = com;
    s.frameTurn = turn;
    s.turned = turned;
    ++s.comVersion;
  }
  s.info.layerBits = 0;
  for (Collider* c : s.solids) s.info.layerBits |= 1u << c->state_->layer;
  if (!s.solids.empty()) {
    body.setFriction(s.solids[0]->material().friction);
    body.setRestitution(s.solids[0]->material().bounciness);
  }
  b.ApplyDynamicsSettings();
  if (!b.isKinematic()) {
    body.setMassProps(b.mass(), inertia);
    body.updateInertiaTensor();
  }
  s.stamp = 0;  // re-place the Bullet frame around the new centre of mass
  if (s.inWorld) world_->updateSingleAabb(&body);
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.shapeDirty) RebuildBodyShape(b);
  btRigidBody& body = *s.body;
  if (s.inWorld && s.readd) {
    world_->removeRigidBody(&body);
    s.inWorld = false;
  }
  s.readd = false;
  if (!s.inWorld) {
    world_->addRigidBody(&body, -1, -1);
    s.inWorld = true;
    ApplyGravityTo(b);
  }
  const Transform& t = b.sceneObject().transform();
  if (t.ChangeStamp() != s.stamp) {
    // Moved by game code (or new): teleport, keeping the velocities.
    s.stamp = t.ChangeStamp();
    const btTransform frame = BodyFrame(s, t.position(), t.rotation());
    body.setCenterOfMassTransform(frame);
    body.setInterpolationWorldTransform(frame);
    body.activate(true);
    world_->updateSingleAabb(&body);
  }
}

// --- joints ---------------------------------------------------------------------

void PhysicsWorld::SyncJoint(Joint& j) {
  JointState& s = *j.state_;
  // Built and nothing changed: the common case, checked without lookups.
  // (Adding a body marks its own joints dirty; removing one every joint.)
  if (s.constraint && !s.dirty && s.comA == s.bodyA->state_->comVersion &&
      (!s.bodyB || s.comB == s.bodyB->state_->comVersion)) {
    return;
  }
  Rigidbody* a = j.GetComponent<Rigidbody>();
  Rigidbody* b = j.connectedBody();
  const bool aReady = a && a->state_->registered && a->state_->inWorld;
  const bool bReady = !b || (b->state_->registered && b->state_->inWorld);
  if (!aReady || !bReady || b == a) {
    if (s.constraint) ReleaseJoint(j);
    if (!a && !s.warned) {
      s.warned = true;
      log::Error("{} on '{}' needs a Rigidbody on the same object", j.TypeName(), j.sceneObject().name());
    }
    return;
  }
  const bool stale = s.constraint && (s.bodyA != a || s.bodyB != b || s.comA != a->state_->comVersion ||
                                      (b && s.comB != b->state_->comVersion));
  if (s.constraint && !s.dirty && !stale) return;
  ReleaseJoint(j);
  s.dirty = false;

  const Transform& ta = a->sceneObject().transform();
  if (!s.framesKnown || s.framesFor != Ref<Rigidbody>(b)) {
    // The pose now is the rest pose: frame A from anchor and axes, frame B
    // where frame A is now, in B's object space (or the world).
    const Vec3 x = glm::normalize(j.axis());
    Vec3 y = j.SecondaryAxis() - glm::dot(j.SecondaryAxis(), x) * x;
    if (glm::dot(y, y) < 1e-8f) {
      y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) - x.y * x : Vec3(1, 0, 0) - x.x * x;
    }
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    s.frameRotA = glm::quat_cast(Mat3(x, y, z));
    s.framePosA = ta.lossyScale() * j.anchor();
    const Vec3 worldPos = ta.position() + ta.rotation() * s.framePosA;
    const Quat worldRot = ta.rotation() * s.frameRotA;
    if (b) {
      const Transform& tb = b->sceneObject().transform();
      const Quat inv = glm::inverse(tb.rotation());
      s.framePosB = inv * (worldPos - tb.position());
      s.frameRotB = glm::normalize(inv * worldRot);
    } else {
      s.framePosB = worldPos;
      s.frameRotB = worldRot;
    }
    s.framesKnown = true;
    s.framesFor = b;
  }
  // Into the Bullet frames, which sit at each body's centre of mass.
  const BodyState& sa = *a->state_;
  const btTransform frameA(ToBt(InBodyFrame(sa, s.frameRotA)), ToBt(InBodyFrame(sa, s.framePosA)));
  const btTransform frameB = b ? btTransform(ToBt(InBodyFrame(*b->state_, s.frameRotB)),
                                             ToBt(InBodyFrame(*b->state_, s.framePosB)))
                               : btTransform(ToBt(s.frameRotB), ToBt(s.framePosB));
  s.constraint = j.BuildConstraint(*a->state_->body, b ? b->state_->body.get() : nullptr, frameA, frameB);
  if (!s.constraint) return;
  const bool breakable = std::isfinite(j.breakForce()) || std::isfinite(j.breakTorque());
  if (breakable) {
    if (!s.feedback) s.feedback = std::make_unique<btJointFeedback>();
    s.constraint->setJointFeedback(s.feedback.get());
  }
  world_->addConstraint(s.constraint.get(), !j.enableCollision());
  s.bodyA = a;
  s.bodyB = b;
  s.comA = a->state_->comVersion;
  s.comB = b ? b->state_->comVersion : 0;
  a->state_->body->activate(true);
  if (b) b->state_->body->activate(true);
}

void PhysicsWorld::CheckJointBreaks(float dt) {
  (void)dt;
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    Joint& j = *joints_[i];
    JointState& s = *j.state_;
    if (!s.constraint || !s.feedback) continue;
    btJointFeedback& fb = *s.feedback;
    const Vec3 force = FromBt(fb.m_appliedForceBodyA);
    // Torque about the anchor: what the joint applies about A's centre of
    // mass, less the moment of its force.
    const btTransform& frame = s.bodyA->state_->body->getCenterOfMassTransform();
    const Vec3 anchor = FromBt(frame * ToBt(InBodyFrame(*s.bodyA->state_, s.framePosA)));
    const Vec3 arm = anchor - FromBt(frame.getOrigin());
    const Vec3 torque = FromBt(fb.m_appliedTorqueBodyA) - glm::cross(arm, force);
    fb.m_appliedForceBodyA.setZero();
    fb.m_appliedTorqueBodyA.setZero();
    fb.m_appliedForceBodyB.setZero();
    fb.m_appliedTorqueBodyB.setZero();
    if (glm::length(force) > j.breakForce() || glm::length(torque) > j.breakTorque()) {
      j.broken_ = true;
      ReleaseJoint(j);
      platform::Destroy(&j);
    }
  }
}

// --- the step ----------------------------------------------------------------------

void PhysicsWorld::PreStep(Rigidbody& b, float dt) {
  BodyState& s = *b.state_;
  btRigidBody& body = *s.body;
  if (s.dampingDirty || s.dampingStep != dt) {
    body.setDamping(DampingFor(b.drag(), dt), DampingFor(b.angularDrag(), dt));
    s.dampingStep = dt;
    s.dampingDirty = false;
  }
  s.moved = false;
  if (s.hasMovePosition || s.hasMoveRotation) {
    const btTransform& current = body.getCenterOfMassTransform();
    const Quat currentRot = ObjectRotation(s, current);
    const Vec3 position = s.hasMovePosition ? s.movePosition : FromBt(current.getOrigin()) - currentRot * s.com;
    const Quat rotation = s.hasMoveRotation ? glm::normalize(s.moveRotation) : currentRot;
    const btTransform frame = BodyFrame(s, position, rotation);
    body.setCenterOfMassTransform(frame);
    if (b.isKinematic()) {
      s.moved = true;  // Bullet derives the velocity from the previous frame
    } else {
      body.setInterpolationWorldTransform(frame);
    }
    body.activate(true);
    s.hasMovePosition = s.hasMoveRotation = false;
  }
  if (s.angularAcceleration != Vec3(0.0f)) {
    body.setAngularVelocity(body.getAngularVelocity() + ToBt(s.angularAcceleration * dt) * body.getAngularFactor());
    s.angularAcceleration = Vec3(0.0f);
  }
  s.wasActive = body.isActive();
  s.preLinear = FromBt(body.getLinearVelocity());
  s.preAngular = FromBt(body.getAngularVelocity());
}

void PhysicsWorld::WriteBack() {
  written_.clear();
  int maxDepth = 0;
  for (Rigidbody* b : bodies_) {
    BodyState& s = *b->state_;
    if (!s.inWorld) continue;
    const bool write = b->isKinematic() ? s.moved : (s.wasActive || s.body->isActive());
    if (!write) continue;
    written_.emplace_back(Depth(b->sceneObject()), b);
    maxDepth = std::max(maxDepth, written_.back().first);
  }
  // Parents first, so a child's placement is not moved again by its parent
  // (a stable counting sort by depth: registration order within a depth).
  depthCounts_.assign(maxDepth + 2, 0);
  for (const auto& [depth, b] : written_) ++depthCounts_[depth + 1];
  for (int d = 1; d <= maxDepth + 1; ++d) depthCounts_[d] += depthCounts_[d - 1];
  writeOrder_.resize(written_.size());
  for (const auto& [depth, b] : written_) writeOrder_[depthCounts_[depth]++] = b;
  for (Rigidbody* b : writeOrder_) {
    const BodyState& s = *b->state_;
    const btTransform& frame = s.body->getCenterOfMassTransform();
    const Quat rotation = ObjectRotation(s, frame);
    b->transform().SetPositionAndRotation(FromBt(frame.getOrigin()) - rotation * s.com, rotation);
  }
  // Record the stamps only once every write is done.
  for (Rigidbody* b : writeOrder_) {
    BodyState& s = *b->state_;
    s.stamp = b->transform().ChangeStamp();
    for (Collider* c : s.members) {
      ColliderState& cs = *c->state_;
      cs.stamp = c->transform().ChangeStamp();
      if (cs.object && cs.inWorld) {
        Vec3 position;
        Quat rotation;
        ColliderWorldPose(*c, position, rotation);
        cs.localPosition = position;
        cs.localRotation = rotation;
        cs.object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
      }
    }
  }
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0.0f) return;
  SyncFromScene();
  for (Rigidbody* b : bodies_)
    if (b->state_->inWorld) PreStep(*b, dt);
  const auto start = std::chrono::steady_clock::now();
  world_->stepSimulation(dt, 0, dt);
  engineSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  WriteBack();
  CheckJointBreaks(dt);
  DeliverContacts();
}

bool PhysicsWorld::ObjectsOn(std::uint32_t layers, std::size_t limit, std::vector<btCollisionObject*>& out) {
  out.clear();
  // A ray on every layer, or on the body parts', is told at once.
  std::size_t colliders = 0;
  for (std::uint32_t bits = layers; bits; bits &= bits - 1) colliders += onLayer_[std::countr_zero(bits)].size();
  if (colliders > limit) return false;
  for (std::uint32_t bits = layers; bits; bits &= bits - 1) {
    for (Collider* c : onLayer_[std::countr_zero(bits)]) {
      btCollisionObject* o = ObjectOf(*c);
      if (!o || !o->getBroadphaseHandle() || std::find(out.begin(), out.end(), o) != out.end()) continue;
      if (out.size() == limit) return false;
      out.push_back(o);
    }
  }
  return true;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  const ObjectInfo* info = InfoOf(object);
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  if (!info->body) return nullptr;
  const BodyState& s = *info->body->state_;
  if (s.compound) {
    if (childIndex < 0 || childIndex >= static_cast<int>(s.solids.size())) return nullptr;
    return s.solids[childIndex];
  }
  return s.solids.empty() ? nullptr : s.solids[0];
}

}  // namespace platform::detail
