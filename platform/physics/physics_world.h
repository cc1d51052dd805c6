// Internal: the Bullet world behind the physics components. Not for game code.
//
// Sections: conversions · settings · per-component state · PhysicsWorld.
// The world keeps the registered bodies, colliders and joints in registration
// order (deterministic) and, each fixed step: takes in scene changes
// (SyncFromScene), steps Bullet once, writes placements back and delivers
// contacts (contacts.cpp). Components own their Bullet objects through their
// state; the world only lists them while they are enabled, so its pointers
// never outlive their targets.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class SceneObject;
}

namespace platform::detail {

// --- conversions -------------------------------------------------------------
inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// --- settings (survive world rebuilds; FrameLoop::ResetAll restores them) ----
struct Settings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  int solverIterations = 6;
  std::uint32_t matrix[32];  ///< bit b of matrix[a]: layers a and b collide
  Settings() {
    for (auto& row : matrix) row = 0xFFFFFFFFu;
  }
};
Settings& GlobalSettings();
/// Whether some layer of `a` collides with some layer of `b` (bit sets).
bool LayersCollide(std::uint32_t a, std::uint32_t b);

// --- per-component state -------------------------------------------------------
/// What a btCollisionObject's user pointer points at.
struct ObjectInfo {
  Rigidbody* body = nullptr;      ///< the body it moves with (null: static)
  Collider* collider = nullptr;   ///< set on a collider's own object
  std::uint32_t layerBits = 0;    ///< layers of the colliders it carries
  /// Bullet's contact threshold and bounds of the current shape (see ShapeFacts).
  const btCollisionShape* thresholdShape = nullptr;
  btScalar contactThreshold = 0;
  btVector3 localCenter{0, 0, 0};  ///< the shape's bounds in its own frame
  btVector3 localHalf{0, 0, 0};
  bool boxed = false;              ///< bounded (a plane is not)
};

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  ///< own object: static solid or trigger
  ObjectInfo info;
  Rigidbody* body = nullptr;       ///< resolved body (null: static)
  std::vector<ObjectId> chain;     ///< owner, parent, … up to the body's object (or the root)
  Vec3 shapeScale{-1.0f};          ///< scale the shape was built for
  Vec3 localPosition{0.0f};        ///< shape pose in the body's space (world when static)
  Quat localRotation = QuatIdentity();
  std::uint64_t stamp = 0;         ///< Transform::ChangeStamp at the last sync
  std::uint32_t layerStamp = 0;
  int layer = 0;
  /// Colliders this one never collides with (both sides list each other),
  /// sorted by address for the lookups of the pair filters.
  std::vector<Collider*> ignored;
  std::uint64_t ignoredBits = 0;   ///< IgnoreBit of each of them: most lookups end here
  bool registered = false;
  bool needsResolve = true;
  bool shapeDirty = true;
  bool objectDirty = true;         ///< own object: flags or pose to refresh
  bool readd = false;              ///< own object: filters changed
  bool inWorld = false;
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  ///< used when not exactly one plain solid
  ObjectInfo info;
  std::vector<Collider*> members;  ///< every registered collider resolved to this body
  std::vector<Collider*> solids;   ///< compound order
  Vec3 com{0.0f};
  /// The Bullet frame's turn against the object: a lone solid's own
  /// rotation, so it needs no compound (identity otherwise).
  Quat frameTurn = QuatIdentity();
  bool turned = false;             ///< frameTurn is not the identity
  std::uint32_t comVersion = 1;    ///< bumped when com or frameTurn change
  std::uint64_t stamp = 0;
  bool registered = false;
  bool inWorld = false;
  bool shapeDirty = true;
  bool readd = false;
  bool dampingDirty = true;
  bool wasActive = false;
  bool moved = false;              ///< kinematic moved by MovePosition/MoveRotation this step
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation = QuatIdentity();
  Vec3 angularAcceleration{0.0f};
  Vec3 preLinear{0.0f};            ///< velocities before the step (contacts)
  Vec3 preAngular{0.0f};
  float dampingStep = -1.0f;
  std::uint32_t queryPass = 0;     ///< the query's pass that last synced it
};

/// Bullet frame of a body: the object's pose moved to the centre of mass (and
/// turned by the body's frame turn).
inline btTransform BodyFrame(const BodyState& s, const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(s.turned ? rotation * s.frameTurn : rotation), ToBt(position + rotation * s.com));
}
/// The object's rotation for a Bullet frame of the body.
inline Quat ObjectRotation(const BodyState& s, const btTransform& frame) {
  const Quat r = FromBt(frame.getRotation());
  return s.turned ? r * glm::conjugate(s.frameTurn) : r;
}
/// A point or turn given in the object's space, in the body's Bullet frame.
inline Vec3 InBodyFrame(const BodyState& s, const Vec3& objectPoint) {
  const Vec3 p = objectPoint - s.com;
  return s.turned ? glm::conjugate(s.frameTurn) * p : p;
}
inline Quat InBodyFrame(const BodyState& s, const Quat& objectTurn) {
  return s.turned ? glm::conjugate(s.frameTurn) * objectTurn : objectTurn;
}

struct JointState {
  std::unique_ptr<btTypedConstraint> constraint;
  std::unique_ptr<btJointFeedback> feedback;
  Rigidbody* bodyA = nullptr;  ///< as built
  Rigidbody* bodyB = nullptr;
  std::uint32_t comA = 0;
  std::uint32_t comB = 0;
  // Joint frames relative to each object's origin (unscaled), fixed at the
  // first build: the rest pose.
  bool framesKnown = false;
  Vec3 framePosA{0.0f};
  Quat frameRotA = QuatIdentity();
  Vec3 framePosB{0.0f};  ///< world when there is no connected body
  Quat frameRotB = QuatIdentity();
  Ref<Rigidbody> framesFor;  ///< the connected body the B frame was made for
  bool registered = false;
  bool dirty = true;
  bool warned = false;
};

// --- the world -----------------------------------------------------------------
class PhysicsWorld {
 public:
  /// The world, created (and hooked into the frame loop) on first use.
  static PhysicsWorld& Get();
  static PhysicsWorld* IfExists();
  /// Seconds inside Bullet's step, over every world so far (Physics::engineSeconds).
  static double EngineSeconds() { return engineSeconds_; }
  /// Installs the frame-loop hooks once.
  static void EnsureHooks();

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  btDiscreteDynamicsWorld& bt() { return *world_; }

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  /// The layer matrix changed: every object's pairs are found again.
  void FiltersChanged() { filtersDirty_ = true; }
  void ApplyGravity();
  void ApplySolverSettings();
  void ApplyGravityTo(Rigidbody& b);

  /// Marks (or clears) a pair of colliders that never collide and makes the
  /// change take effect at once on the pair of their objects.
  void SetIgnored(Collider& a, Collider& b, bool ignore);
  /// Whether `a` and `b` were set never to collide.
  static bool Ignored(const Collider& a, const Collider& b);
  /// Whether every shape pair of two objects was set never to collide (and
  /// there is at least one).
  static bool AllPairsIgnored(const ObjectInfo& a, const ObjectInfo& b);
  /// Drops every ignore entry of `c` (both sides): it is going away.
  static void ForgetIgnores(Collider& c);

  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  /// Takes in scene changes. With fewer than all layers (a query's mask)
  /// only the colliders on them and their bodies are brought up to date,
  /// unless parents or layers changed since the last pass.
  void SyncFromScene(std::uint32_t layers = kAllLayers);
  void Step(float dt);
  /// The objects in the world that carry colliders on `layers`, each once,
  /// when there are at most `limit`: a query on a few layers (the floors)
  /// then tests them one by one instead of walking every object's box.
  /// False, with `out` left unfinished, when there are more, or when those
  /// layers hold more than `limit` colliders (told without a walk).
  bool ObjectsOn(std::uint32_t layers, std::size_t limit, std::vector<btCollisionObject*>& out);

  /// The collider a Bullet object (and, for a compound, child) stands for.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  /// A collider's material changed: its object or body takes it up.
  static void MaterialChanged(Collider& c);
  /// The layer a collider was last synced on.
  static int LayerOf(const Collider& c);
  static const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<const ObjectInfo*>(object->getUserPointer());
  }

 private:
  struct Filter;
  struct Touch {
    std::uint64_t lo, hi;  ///< collider serials, lo < hi
    Collider* a;           ///< lower serial
    Collider* b;
    const btPersistentManifold* manifold;
    int point;             ///< -1: every point of the manifold
    bool aIsBody0;
    bool asleep;           ///< every body of the pair sleeps
  };
  struct Pair {
    std::uint64_t lo, hi;
    Ref<Collider> a, b;
    bool trigger;
    bool enteredA = false, enteredB = false;
    bool ended = false;  ///< ended early (a collider left); exits delivered
  };
  enum class EventKind : std::uint8_t { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    std::uint64_t lo, hi;
    std::uint32_t touchBegin, touchEnd;
    std::uint32_t pair;  ///< index in pairs_ (enter and stay)
    Ref<Collider> a, b;
    bool trigger;
    bool enteredA, enteredB;
    bool asleep = false;
  };

  /// `checkChain`, `checkLayer`: look whether the collider's parents and
  /// layer are still the ones known.
  void SyncCollider(Collider& c, bool checkChain, bool checkLayer);
  void SyncBody(Rigidbody& b);
  void SyncJoint(Joint& j);
  void RebuildBodyShape(Rigidbody& b);
  void ReleaseJoint(Joint& j);
  void PreStep(Rigidbody& b, float dt);
  void WriteBack();
  void CheckJointBreaks(float dt);
  void RemoveOwnObject(ColliderState& s);
  void WakeTouching(btCollisionObject& leaving);
  /// The Bullet object a collider's shape is in now (nullptr: not in the world).
  btCollisionObject* ObjectOf(Collider& c);
  /// Brings the broadphase pair of two objects in line with the filter: drops
  /// it, starts its contacts over, or adds it when their boxes overlap.
  void RefreshPair(btCollisionObject& a, btCollisionObject& b);
  static bool ChainIntact(const Collider& c);
  static Rigidbody* FindBody(SceneObject& object);

  // contacts.cpp
  void GatherTouches();
  void DeliverContacts();
  /// Calls one side's receivers; `contact` is that side's view (solid pairs).
  void DeliverSide(const Event& e, bool sideA, EventKind kind, const Contact* contact = nullptr);
  /// Whether a component on the side's receivers overrides the event's call.
  bool Heard(const Event& e, bool sideA, EventKind kind);
  static Component::Callback CallbackFor(bool trigger, EventKind kind);
  void BuildContact(const Event& e, bool sideA, Contact& out);
  /// The same contact seen from the other side.
  void TurnRound(Contact& contact);
  void EndPairsOf(Collider& c);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<Filter> filter_;

  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<Joint*> joints_;
  std::vector<Collider*> onLayer_[32];  ///< registered colliders by their synced layer
  static inline double engineSeconds_ = 0;  ///< see EngineSeconds
  std::uint32_t queryPass_ = 0;
  bool filtersDirty_ = false;
  // What the last pass of SyncFromScene saw.
  std::uint64_t syncedHierarchy_ = 0;
  std::uint64_t syncedLayers_ = 0;

  // scratch, kept to avoid allocating every step
  std::vector<std::pair<int, Rigidbody*>> written_;
  std::vector<Rigidbody*> writeOrder_;
  std::vector<int> depthCounts_;
  std::vector<Touch> touches_;
  std::vector<Pair> pairs_;   ///< touching pairs, sorted by (lo, hi)
  std::vector<Pair> nextPairs_;
  std::vector<Event> events_;
  std::vector<ContactPoint> points_;
};

}  // namespace platform::detail
