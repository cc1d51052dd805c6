/*
 * Builds the benchmark scene from scene objects and components and runs it through the frame loop.
 * The constructor makes the walls and ragdolls, and each Step then moves a manual clock on and
 * runs one frame. Clock, frame loop, solver settings and active scene are global, so only one such
 * scene can be in use at a time.
 */
#include <memory>
#include <vector>

#include "bench/physics/scenes.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/limb_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace bench {
namespace {

using namespace platform;

class LayerScene final : public Scene {
 public:
  // The loop is reset before objects are made, so nothing registered by an earlier scene is
  // stepped along with this one.
  explicit LayerScene(const SceneSetup& setup) : step_(setup.step) {
    Time::SetClock(clock_);
    FrameLoop::ResetAll();
    Time::SetFixedDeltaTime(setup.step);
    Physics::SetSolverIterations(kSolverIterations);
    // Qualified because plain Scene finds bench::Scene first, ahead of the using directive.
    platform::Scene& scene = SceneManager::ActiveScene();
    for (const Wall& w : setup.walls) {
      SceneObject& o = scene.CreateObject("Wall");
      o.transform().SetPosition(w.center);
      o.AddComponent<BoxCollider>().SetSize(w.size);
    }
    for (int r = 0; r < setup.ragdolls; ++r) AddRagdoll(scene, setup.Origin(r), setup.partsCollide);
    FrameLoop::RunFrame(0.0f);  // starts, no step
  }

  ~LayerScene() override { FrameLoop::ResetAll(); }

  // The frame lasts exactly one fixed step, so clock and physics advance together.
  void Step() override {
    clock_->Advance(step_);
    FrameLoop::RunFrame(step_);
  }

  float HeightSum() const override {
    float sum = 0;
    // Takes the centre of mass because the object's own position is the joint pivot, not the
    // capsule centre.
    for (Rigidbody* b : parts_) sum += b->worldCenterOfMass().y;
    return sum;
  }

 private:
  void AddRagdoll(platform::Scene& scene, const Vec3& origin, bool partsCollide) {
    const auto& parts = RagdollParts();
    SceneObject& root = scene.CreateObject("Ragdoll");
    root.transform().SetPosition(origin);
    std::vector<SceneObject*> made;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    for (const BodyPart& p : parts) {
      // Looks the parent up among the parts already made, so a parent must come before its
      // children in the table.
      Transform* parent = p.parent < 0 ? &root.transform() : &made[p.parent]->transform();
      SceneObject& o = scene.CreateObject(p.name, parent);
      o.transform().SetPosition(origin + p.pivot);
      auto& capsule = o.AddComponent<CapsuleCollider>();
      capsule.SetRadius(p.radius);
      capsule.SetHeight(p.height);
      capsule.SetDirection(p.axis == 0 ? CapsuleCollider::Axis::X : CapsuleCollider::Axis::Y);
      // The object sits at the pivot, so the centre becomes an offset: for the spine 1.34 - 1.15 =
      // 0.19 up.
      capsule.SetCenter(p.center - p.pivot);
      colliders.push_back(&capsule);
      auto& rb = o.AddComponent<Rigidbody>();
      rb.SetMass(p.mass);
      rb.SetAngularDrag(0.0f);
      rb.SetSleepThresholds(kSleepLinear, kSleepAngular);
      made.push_back(&o);
      bodies.push_back(&rb);
      parts_.push_back(&rb);
    }
    // Runs after all parts exist, since a joint needs its parent's body too. The root part has
    // parent -1 and so must not appear in the joint table.
    for (const JointDesc& j : RagdollJoints()) {
      SceneObject& o = *made[j.part];
      Joint* joint;
      if (j.hinge) {
        auto& h = o.AddComponent<HingeJoint>();
        h.SetLimits(j.a, j.b);
        joint = &h;
      } else {
        auto& c = o.AddComponent<LimbJoint>();
        c.SetSwingAxis(j.secondary);
        c.SetLimits(j.a, j.b, j.c);
        joint = &c;
      }
      joint->SetAxis(j.axis);
      joint->SetConnectedBody(bodies[parts[j.part].parent]);
    }
    if (!partsCollide) Physics::IgnoreCollisions(colliders);
  }

  float step_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::vector<Rigidbody*> parts_;
};

}  // namespace

std::unique_ptr<Scene> BuildLayer(const SceneSetup& setup) { return std::make_unique<LayerScene>(setup); }

}  // namespace bench
