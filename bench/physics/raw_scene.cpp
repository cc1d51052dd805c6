/*
 * Builds the benchmark scene straight on Bullet. The constructor sets up the world, walls and
 * ragdolls, Step advances it and copies out the placements, and the destructor takes everything
 * out of the world again. Bullet keeps plain pointers to shapes, bodies and joints, while the
 * vectors here own them, so they must outlive their use by the world.
 */
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <vector>

#include "bench/physics/scenes.h"

namespace bench {
namespace {

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }

// Replaces Bullet's default, which multiplies: two surfaces of 0.6 give 0.6 here instead of 0.36.
btScalar Average(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Bodies of one ragdoll carry its number (from 1) as user index; pairs of the
// same ragdoll are dropped when its parts do not collide.
struct ApartFilter final : btOverlapFilterCallback {
  // A callback set here takes the place of Bullet's own group and mask test, so that test is
  // repeated at the end. Walls keep the default index -1, which the check for a positive index
  // leaves out.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->getUserIndex() > 0 && o0->getUserIndex() == o1->getUserIndex()) return false;
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
  }
};

class RawScene final : public Scene {
 public:
  explicit RawScene(const SceneSetup& setup) : step_(setup.step) {
    // The same surface combination rule as platform/physics.
    gCalculateCombinedFrictionCallback = &Average;
    // Both callbacks are process-wide, not part of this world, and stay set after the scene is
    // gone.
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.getSolverInfo().m_numIterations = kSolverIterations;
    // Must come before any body is added: the broadphase looks for pairs on insertion, and the
    // capsules of a ragdoll overlap from the start.
    if (!setup.partsCollide) world_.getPairCache()->setOverlapFilterCallback(&apart_);
    for (const Wall& w : setup.walls) {
      // Bullet takes half extents, the setup full edge lengths.
      auto box = std::make_unique<btBoxShape>(Bt(w.size * 0.5f));
      // Keeps the margin small against a thin wall: 0.3 m thick gives 0.03, while the 1 m ground
      // stays at 0.04.
      box->setMargin(std::min(0.04f, 0.1f * std::min({w.size.x, w.size.y, w.size.z})));
      // Zero mass makes the body static.
      auto body = std::make_unique<btRigidBody>(0, nullptr, box.get());
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(w.center)));
      body->setFriction(kFriction);
      world_.addRigidBody(body.get());
      shapes_.push_back(std::move(box));
      bodies_.push_back(std::move(body));
    }
    for (int r = 0; r < setup.ragdolls; ++r) AddRagdoll(setup.Origin(r), setup.partsCollide ? 0 : r + 1);
    poses_.resize(bodies_.size());
  }

  // The bodies are declared after the world and so are destroyed before it. Without the removal
  // the world's destructor would reach freed bodies. Joints go first, while the bodies they link
  // still exist.
  ~RawScene() override {
    for (auto& c : joints_) world_.removeConstraint(c.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void Step() override {
    // With zero substeps Bullet takes a single step of exactly the time given, with no accumulator
    // or interpolation.
    world_.stepSimulation(step_, 0, step_);
    for (std::size_t i = 0; i < bodies_.size(); ++i) poses_[i] = bodies_[i]->getWorldTransform();
  }

  float HeightSum() const override {
    float sum = 0;
    // Static walls have inverse mass 0 and are left out, so only ragdoll parts count.
    for (const auto& b : bodies_)
      if (b->getInvMass() > 0) sum += b->getWorldTransform().getOrigin().y();
    return sum;
  }

 private:
  void AddRagdoll(const Vec3& origin, int group) {
    const auto& parts = RagdollParts();
    std::vector<btRigidBody*> made;
    for (const BodyPart& p : parts) {
      // Bullet's capsule height leaves out the caps: the pelvis gives 0.50 - 2 * 0.15 = 0.20. A
      // part shorter than its two caps becomes a sphere.
      const float cylinder = std::max(p.height - 2 * p.radius, 0.0f);
      std::unique_ptr<btCollisionShape> shape;
      if (p.axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(p.radius, cylinder);
      } else {
        shape = std::make_unique<btCapsuleShape>(p.radius, cylinder);
      }
      btVector3 inertia;
      shape->calculateLocalInertia(p.mass, inertia);
      auto body = std::make_unique<btRigidBody>(p.mass, nullptr, shape.get(), inertia);
      // A Bullet body's origin is its centre of mass, so it is placed at the capsule centre, not
      // at the pivot.
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(origin + p.center)));
      // Setting the world transform leaves the interpolation one at the identity from
      // construction, so it is brought in line here.
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setFriction(kFriction);
      body->setSleepingThresholds(kSleepLinear, kSleepAngular);
      // Set before the body is added, because the filter reads it as soon as pairs are looked for.
      body->setUserIndex(group);
      world_.addRigidBody(body.get());
      made.push_back(body.get());
      shapes_.push_back(std::move(shape));
      bodies_.push_back(std::move(body));
    }
    for (const JointDesc& j : RagdollJoints()) {
      const BodyPart& a = parts[j.part];
      const BodyPart& b = parts[a.parent];
      btRigidBody& ra = *made[j.part];
      btRigidBody& rb = *made[a.parent];
      std::unique_ptr<btTypedConstraint> c;
      if (j.hinge) {
        // The pivot is given relative to each body's centre. The axis is the same for both, as all
        // bodies start unrotated.
        auto h = std::make_unique<btHingeConstraint>(ra, rb, Bt(a.pivot - a.center), Bt(a.pivot - b.center),
                                                     Bt(j.axis), Bt(j.axis));
        h->setLimit(j.a * SIMD_RADS_PER_DEG, j.b * SIMD_RADS_PER_DEG);
        c = std::move(h);
      } else {
        const btVector3 x = Bt(j.axis), y = Bt(j.secondary), z = x.cross(y);
        // The constructor takes rows, so the twist, swing and cross axes end up as columns. For
        // the spine they are +Y, +X and -Z.
        const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        auto ct = std::make_unique<btConeTwistConstraint>(ra, rb, btTransform(basis, Bt(a.pivot - a.center)),
                                                          btTransform(basis, Bt(a.pivot - b.center)));
        // Bullet's first span is the swing about the frame's Z and the second about its Y, hence b
        // before a. Each cone in the table has equal swings, so a mix-up would not show.
        ct->setLimit(j.b * SIMD_RADS_PER_DEG, j.a * SIMD_RADS_PER_DEG, j.c * SIMD_RADS_PER_DEG);
        c = std::move(ct);
      }
      // True turns off collision between the two linked bodies, even when the parts of a ragdoll
      // otherwise collide.
      world_.addConstraint(c.get(), true);
      joints_.push_back(std::move(c));
    }
  }

  float step_;
  ApartFilter apart_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Declared after the objects it points to, so it is built last and destroyed before them.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
  std::vector<btTransform> poses_;
};

}  // namespace

std::unique_ptr<Scene> BuildRaw(const SceneSetup& setup) { return std::make_unique<RawScene>(setup); }

}  // namespace bench
