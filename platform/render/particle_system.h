// ParticleSystem: emits, moves and draws camera-facing particles.
//
// Models, per module:
//  main      duration (s) and looping, start delay, start lifetime / speed /
//            size / rotation as ranges (a random value between min and max
//            per particle), start colour (random between two colours), gravity
//            modifier (times the world gravity, 9.81 m/s² down), simulation
//            space (world: particles stay where they were emitted; local: they
//            move with the object), scaled or unscaled time, maxParticles,
//            playOnAwake, stop action (Destroy: once the system and every
//            system below it have stopped and their last particle has died,
//            the object is destroyed, so a one-shot effect cleans up after
//            itself).
//  emission  rate over time (particles per second), rate over distance (per
//            metre the object moves), bursts (count at a time, repeated
//            `cycles` times every `interval` s); `enabled` switches it.
//  shape     where and which way particles start: Sphere/Hemisphere (radius,
//            outwards), Cone (angle in degrees, radius at the base, along +Z),
//            Box (size, along +Z), MeshRenderer / SkinnedMeshRenderer surface
//            (a random point on a random triangle, along its normal), Point.
//  sizeOverLifetime / colorOverLifetime  multiply the start values by a curve
//            or gradient over the particle's age / lifetime (0..1).
// Determinism: with useAutoRandomSeed false, Play() restarts the random
// sequence from randomSeed; otherwise each Play draws a seed from
// Random::Global() (repeatable under --seed).
// Use: auto& ps = obj.AddComponent<ParticleSystem>(); ps.emission.rateOverTime = 40; ps.Play();
// Particles move in OnUpdate; the renderer draws systems with the same
// material in one call. Play/Stop/Clear reach child systems too, unless asked not to.
// Does not: collide, use sub-emitters, noise or trails of its own, or sort
// particles of different systems against each other.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/random.h"
#include "platform/render/backend.h"
#include "platform/render/gradient.h"
#include "platform/render/render_component.h"

namespace platform {

class MeshRenderer;
class SkinnedMeshRenderer;

/// A value drawn uniformly between min and max (equal: a constant).
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}
  FloatRange(float a, float b) : min(a), max(b) {}
  float Sample(Random& rng) const { return min == max ? min : rng.Range(min, max); }
  void Reflect(FieldVisitor& v) {
    Field(v, "min", min);
    Field(v, "max", max);
  }
};

class ParticleSystem final : public RenderComponent {
 public:
  enum class SimulationSpace { Local, World };
  enum class ShapeType { Point, Sphere, Hemisphere, Cone, Box, MeshRenderer, SkinnedMeshRenderer };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  /// What happens when the system has stopped and is empty.
  enum class StopAction { None, Destroy };

  struct MainModule {
    float duration = 5.0f;  ///< seconds of one emission cycle
    bool looping = true;
    float startDelay = 0.0f;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};  ///< degrees
    Color startColor{1.0f};
    Color startColor2{1.0f};         ///< a random blend of the two colours
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::World;
    bool useUnscaledTime = false;
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    StopAction stopAction = StopAction::None;
    void Reflect(FieldVisitor& v);
  };
  struct Burst {
    float time = 0.0f;  ///< seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    void Reflect(FieldVisitor& v);
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;     ///< particles per second
    float rateOverDistance = 0.0f;  ///< particles per metre moved
    std::vector<Burst> bursts;
    void Reflect(FieldVisitor& v);
  };
  struct ShapeModule {
    bool enabled = true;
    ShapeType shapeType = ShapeType::Cone;
    float radius = 1.0f;         ///< metres
    float angle = 25.0f;         ///< cone half-angle, degrees
    Vec3 boxSize{1.0f};          ///< metres
    Vec3 position{0.0f};         ///< offset in the object's space
    Vec3 rotation{0.0f};         ///< Euler degrees in the object's space
    Ref<platform::MeshRenderer> meshRenderer;
    Ref<platform::SkinnedMeshRenderer> skinnedMeshRenderer;
    void Reflect(FieldVisitor& v);
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    void Reflect(FieldVisitor& v);
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
    void Reflect(FieldVisitor& v);
  };

  struct Particle {
    Vec3 position{0.0f};  ///< world or local, per simulation space
    Vec3 velocity{0.0f};  ///< metres per second
    float age = 0.0f;     ///< seconds lived
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;  ///< degrees
    Color color{1.0f};
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  ParticleSystem() : RenderComponent(Kind::Particles) { castShadows = false; receiveShadows = false; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  /// Emits `count` particles at once (even while stopped).
  void Emit(int count);
  /// Advances by `seconds` as if that much time had passed (tools, tests).
  void Simulate(float seconds);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  /// Playing and still emitting (not past the end of a non-looping cycle).
  bool isEmitting() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }

  Bounds worldBounds() const override;
  /// Appends camera-facing quads (two triangles per particle).
  void BuildGeometry(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<DynamicVertex>& vertices,
                     std::vector<std::uint32_t>& indices) const;

  std::string_view TypeName() const override { return "ParticleSystem"; }
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  const Material& DefaultMaterial() const override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <typename F>
  void ForSelfAndChildren(bool withChildren, F f);
  void Step(float dt);
  /// This system and every one below it stopped, with no particle left.
  bool FinishedWithChildren() const;
  void EmitOne();
  void SampleShape(Vec3& position, Vec3& direction);
  void SampleMeshSurface(Vec3& position, Vec3& direction);
  Mat4 EmitterMatrix() const;

  State state_ = State::Stopped;
  bool emitting_ = false;
  bool started_ = false;
  float cycleTime_ = 0.0f;
  float delayLeft_ = 0.0f;
  float emitDebt_ = 0.0f;       // fractional particles owed by the rate
  float distanceDebt_ = 0.0f;
  Vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  std::vector<int> burstCyclesDone_;
  std::vector<Particle> particles_;
  Random rng_;
  std::vector<float> triangleAreas_;  // cumulative, for mesh-surface emission
  std::uint64_t areasMesh_ = 0;
  std::uint32_t areasVersion_ = 0;
};

KNIFELINE_ENUM_NAMES(ParticleSystem::SimulationSpace, "Local", "World")
KNIFELINE_ENUM_NAMES(ParticleSystem::StopAction, "None", "Destroy")
KNIFELINE_ENUM_NAMES(ParticleSystem::ShapeType, "Point", "Sphere", "Hemisphere", "Cone", "Box", "MeshRenderer",
                     "SkinnedMeshRenderer")

}  // namespace platform
