// Physics: world-wide settings and scene queries.
//
// Models: one Bullet world for the loaded scenes, stepped once per fixed step
// (Time::fixedDeltaTime()) by a FrameLoop hook in FramePhase::StepPhysics:
// game changes to transforms and components are taken in, the world is
// stepped, placements are written back and the contact and trigger calls are
// delivered. Single-threaded and discrete, so a run repeats bit for bit.
// Layers: a 32×32 collision matrix (all pairs collide by default), and pairs
// of colliders set never to collide. Two solids neither of which is dynamic
// (static or kinematic) make no contacts; a trigger meets them all. A body
// asleep on a collider that goes (disabled, inactive, destroyed) wakes.
// Queries:
// rays, sphere casts and sphere/box overlaps against a LayerMask, with a
// choice about trigger colliders; they see the scene as it is now (pending
// transform changes are taken in first) and the layers objects are on now.
// A ray meets a box collider exactly where its faces are, up to its edges (a
// ray starting inside meets nothing of it); other shapes to Bullet's
// tolerance of a few millimetres. Cast results are sorted by distance,
// overlaps by creation order of the colliders. Units: metres, seconds, m/s².
// Use: `RaycastHit hit; if (Physics::Raycast(p, Vec3(0, -1, 0), &hit, 10,
// LayerMask::Of(layers::kFloor))) ...`
// Does not: keep results across frames (hold Ref<Collider> for that), or
// simulate anything outside the fixed step.
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  ///< Physics::queriesHitTriggers()
  Ignore,
  Collide,
};

struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  ///< the collider's body, empty when static
  Vec3 point{0.0f};          ///< world, metres; a cast's start for a shape already overlapping it
  Vec3 normal{0.0f};         ///< surface normal at the hit (against the cast direction when overlapping)
  float distance = 0.0f;     ///< metres along the cast
  Transform* transform() const;
};

class Physics {
 public:
  /// "As far as needed": casts given this length reach this many metres.
  static constexpr float kUnlimited = 10000.0f;

  static Vec3 gravity();
  /// m/s² applied to every body that uses gravity. Default (0, −9.81, 0).
  static void SetGravity(const Vec3& gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// Solver iterations per step (default 6).
  static int solverIterations();
  static void SetSolverIterations(int iterations);
  /// Wall-clock seconds spent inside Bullet's own step (collision detection
  /// and solver, not the scene sync or the contact calls) since the program
  /// started: what benchmarks set beside a frame's time.
  static double engineSeconds();

  /// Layer collision matrix: whether colliders on layers a and b collide.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Whether two colliders collide with each other (triggers: overlap), on
  /// top of the layer matrix. Takes effect at once: contacts between them
  /// end at the next step. Kept while either is disabled; dropped when one
  /// is destroyed.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  /// Every pair of `colliders` ignores (or collides with) each other: the
  /// parts of one ragdoll, say.
  static void IgnoreCollisions(const std::vector<Collider*>& colliders, bool ignore = true);

  /// Takes in transform and component changes now (queries do it themselves).
  static void SyncTransforms();

  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance = kUnlimited,
                      LayerMask mask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                            LayerMask mask = LayerMask::Everything(),
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// A sphere of `radius` swept from `origin` along `direction`. A collider
  /// the sphere already overlaps at the start is a hit at distance 0.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                         float maxDistance = kUnlimited, LayerMask mask = LayerMask::Everything(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance = kUnlimited,
                                               LayerMask mask = LayerMask::Everything(),
                                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Colliders touching or inside the sphere, in creation order; valid this
  /// frame.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              LayerMask mask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Colliders touching or inside the box (half extents in metres, turned by
  /// `rotation`), in creation order; valid this frame.
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& rotation = QuatIdentity(),
                                           LayerMask mask = LayerMask::Everything(),
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace platform
