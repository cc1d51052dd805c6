/*
 * Simulates particles on the CPU and turns them into camera-facing quads. OnUpdate scales the
 * frame time and calls Step, which ages and moves living particles, then works out how many to
 * emit from rates, bursts and distance travelled. Emission goes through Emit and EmitOne, where
 * SampleShape picks a world position and direction. Particles are stored in world or emitter space
 * according to simulationSpace, so Step, EmitOne, worldBounds and BuildGeometry must agree on it.
 * Random draws come from one generator per system, seeded when Play starts from the stopped state.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/math/functions.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;  // metres per second squared, down

}  // namespace

void ParticleSystem::MainModule::Reflect(FieldVisitor& v) {
  Field(v, "duration", duration);
  Field(v, "looping", looping);
  Field(v, "startDelay", startDelay);
  Field(v, "startLifetime", startLifetime);
  Field(v, "startSpeed", startSpeed);
  Field(v, "startSize", startSize);
  Field(v, "startRotation", startRotation);
  ColorField(v, "startColor", startColor);
  ColorField(v, "startColor2", startColor2);
  Field(v, "gravityModifier", gravityModifier);
  Field(v, "simulationSpace", simulationSpace);
  Field(v, "useUnscaledTime", useUnscaledTime);
  Field(v, "simulationSpeed", simulationSpeed);
  Field(v, "maxParticles", maxParticles);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "stopAction", stopAction);
}
void ParticleSystem::Burst::Reflect(FieldVisitor& v) {
  Field(v, "time", time);
  Field(v, "count", count);
  Field(v, "cycles", cycles);
  Field(v, "interval", interval);
}
void ParticleSystem::EmissionModule::Reflect(FieldVisitor& v) {
  Field(v, "emissionEnabled", enabled);
  Field(v, "rateOverTime", rateOverTime);
  Field(v, "rateOverDistance", rateOverDistance);
  Field(v, "bursts", bursts);
}
void ParticleSystem::ShapeModule::Reflect(FieldVisitor& v) {
  Field(v, "shapeEnabled", enabled);
  Field(v, "shapeType", shapeType);
  Field(v, "radius", radius);
  Field(v, "angle", angle);
  Field(v, "boxSize", boxSize);
  Field(v, "position", position);
  Field(v, "rotation", rotation);
  Field(v, "meshRenderer", meshRenderer);
  Field(v, "skinnedMeshRenderer", skinnedMeshRenderer);
}
void ParticleSystem::SizeOverLifetimeModule::Reflect(FieldVisitor& v) {
  Field(v, "sizeEnabled", enabled);
  Field(v, "size", size);
}
void ParticleSystem::ColorOverLifetimeModule::Reflect(FieldVisitor& v) {
  Field(v, "colorEnabled", enabled);
  Field(v, "color", color);
}

void ParticleSystem::Reflect(FieldVisitor& v) {
  Field(v, "main", main);
  Field(v, "emission", emission);
  Field(v, "shape", shape);
  Field(v, "sizeOverLifetime", sizeOverLifetime);
  Field(v, "colorOverLifetime", colorOverLifetime);
  Field(v, "useAutoRandomSeed", useAutoRandomSeed);
  Field(v, "randomSeed", randomSeed);
  ReflectRenderer(v);
}

// Built on first use and then shared by every system that asks for it.
const Material& ParticleSystem::DefaultMaterial() const {
  static const Material fallback = [] {
    Material m("Particles");
    m.name = "Default-Particle";
    m.SetTexture("_MainTex", Texture::SoftSpot());
    return m;
  }();
  return fallback;
}

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::OnStart() {
  // Play and Stop both set started_, so a system that code has already played or stopped is left
  // as it is.
  if (main.playOnAwake && !started_) Play(false);
}

// A paused system resumes where it was, while a stopped one restarts its cycle, delay, bursts and
// random sequence. Particles still alive from an earlier run are kept in both cases.
void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    ps.started_ = true;
    if (ps.state_ == State::Playing) return;
    if (ps.state_ == State::Stopped) {
      ps.cycleTime_ = 0.0f;
      ps.delayLeft_ = std::max(0.0f, ps.main.startDelay);
      ps.emitDebt_ = 0.0f;
      ps.distanceDebt_ = 0.0f;
      // Forgets the old position, so movement made while stopped does not count as distance
      // travelled.
      ps.hasLastPosition_ = false;
      ps.burstCyclesDone_.assign(ps.emission.bursts.size(), 0);
      // With a fixed seed each restart draws the same random sequence.
      ps.rng_.Seed(ps.useAutoRandomSeed ? Random::Global().NextUInt() : ps.randomSeed);
    }
    ps.state_ = State::Playing;
    ps.emitting_ = true;
  });
}

// Without the clearing behaviour, living particles stay and Step goes on ageing them until they
// expire.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
    ps.started_ = true;
    ps.state_ = State::Stopped;
    ps.emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && emitting_; }

// Does not look at the play state, so a stopped or paused system can emit too. Only maxParticles
// limits it.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// Takes the seconds as given, without simulationSpeed. A paused system does not advance.
void ParticleSystem::Simulate(float seconds) { Step(seconds); }

void ParticleSystem::OnUpdate() {
  const float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Step(dt * main.simulationSpeed);
  // started_: a system that has never played is not "finished" yet.
  if (main.stopAction == StopAction::Destroy && started_ && !IsBeingDestroyed() && FinishedWithChildren())
    Destroy(&sceneObject());
}

bool ParticleSystem::FinishedWithChildren() const {
  if (!isStopped()) return false;
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true))
    if (!ps->isStopped()) return false;
  return true;
}

// Advances the system by dt seconds. Living particles are handled before emission, so new ones
// start at age 0 and first move in the next step.
void ParticleSystem::Step(float dt) {
  if (state_ == State::Paused || dt <= 0.0f) return;

  // Age and move the living particles.
  Vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  // Local particles keep emitter-space velocities, so world down is turned into that space to keep
  // them falling down when the object is tilted.
  if (main.simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already acts in the same step: from rest with
    // modifier 1 and dt 0.1, the speed becomes 0.981 and the particle drops 0.0981.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Checked only after the ageing above, so a stopped system's remaining particles still live out
  // their time.
  if (state_ != State::Playing || !emitting_) return;
  if (delayLeft_ > 0.0f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0f) return;
    // The part of the step beyond the delay is used for emission: 0.05 left and dt 0.08 leave
    // 0.03.
    dt = -delayLeft_;
    delayLeft_ = 0.0f;
  }

  // The lower limit keeps the loop below moving forward; a looping system of zero duration would
  // take steps of 0 without end.
  const float duration = std::max(main.duration, 1e-3f);
  float remaining = dt;
  // One long step can cross several cycles. With duration 1, cycle time 0.9 and dt 0.3, the first
  // pass takes 0.1 and ends the cycle, and the second takes the other 0.2.
  while (remaining > 1e-6f && emitting_) {
    // Advance to the end of the cycle at most, so bursts of each cycle fire.
    const float step = std::max(0.0f, std::min(remaining, duration - cycleTime_));
    cycleTime_ += step;
    remaining -= step;

    if (emission.enabled) {
      // The debt carries fractions between steps, so slow rates still emit at short frame times.
      // Rate 10 over 0.25 seconds adds 2.5: two particles now, 0.5 kept.
      emitDebt_ += emission.rateOverTime * step;
      for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
        const Burst& burst = emission.bursts[b];
        // Bursts may be added while playing, after Play sized the counters.
        if (burstCyclesDone_.size() < emission.bursts.size()) burstCyclesDone_.resize(emission.bursts.size(), 0);
        // Repeats fall at time + n * interval: time 0.5, interval 0.2 and 3 cycles give 0.5, 0.7
        // and 0.9. The loop fires all that a long step passed, and a cycle count below 1 still
        // fires once.
        while (burstCyclesDone_[b] < std::max(1, burst.cycles)) {
          const float at = burst.time + burst.interval * static_cast<float>(burstCyclesDone_[b]);
          // The small margin lets a burst due exactly at the cycle's end fire despite rounding.
          // One due later does not fire in this cycle.
          if (at > cycleTime_ + 1e-6f) break;
          Emit(burst.count);
          ++burstCyclesDone_[b];
        }
      }
      const int whole = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(whole);
      Emit(whole);
    }

    if (cycleTime_ >= duration - 1e-6f) {
      if (main.looping) {
        cycleTime_ = 0.0f;
        // Each new cycle may fire all its bursts again.
        burstCyclesDone_.assign(emission.bursts.size(), 0);
      } else {
        // A system that does not loop stops itself here, which also ends the while loop. Its
        // particles live on.
        emitting_ = false;
        state_ = State::Stopped;
      }
    }
  }

  if (emission.enabled && emission.rateOverDistance > 0.0f) {
    const Vec3 p = transform().position();
    // The first step after a restart has no earlier position to measure from, so it only records
    // one.
    if (hasLastPosition_) {
      distanceDebt_ += glm::length(p - lastPosition_) * emission.rateOverDistance;
      const int whole = static_cast<int>(distanceDebt_);
      distanceDebt_ -= static_cast<float>(whole);
      Emit(whole);
    }
    lastPosition_ = p;
    hasLastPosition_ = true;
  }
}

// Applied to a point from right to left: the shape's rotation, its offset, then the object's
// transform. The rotation thus turns the shape about its own centre, not the object's.
Mat4 ParticleSystem::EmitterMatrix() const {
  Mat4 m = transform().localToWorldMatrix();
  m = glm::translate(m, shape.position);
  return m * glm::mat4_cast(QuatFromEuler(shape.rotation));
}

// Picks a random point on the mesh, each triangle weighted by its area, and returns it in world
// space with the face normal as direction. The shape's own position and rotation are not applied.
// With no usable mesh it emits from the object's position in a random direction.
void ParticleSystem::SampleMeshSurface(Vec3& position, Vec3& direction) {
  const Mesh* mesh = nullptr;
  const MeshRenderer* mr = shape.meshRenderer.Get();
  const SkinnedMeshRenderer* sr = shape.skinnedMeshRenderer.Get();
  if (shape.shapeType == ShapeType::MeshRenderer && mr) mesh = mr->mesh();
  if (shape.shapeType == ShapeType::SkinnedMeshRenderer && sr) mesh = sr->sharedMesh();
  if (!mesh || mesh->indices.size() < 3) {
    position = transform().position();
    direction = rng_.OnUnitSphere();
    return;
  }
  // The running area totals are rebuilt only for another mesh or a new version, so a mesh edited
  // in place needs MarkChanged. Areas are measured on the unposed mesh, before bones or scale.
  if (areasMesh_ != mesh->resourceId() || areasVersion_ != mesh->version()) {
    triangleAreas_.clear();
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const Vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
                 c = mesh->vertices[mesh->indices[i + 2]];
      total += 0.5f * glm::length(glm::cross(b - a, c - a));
      triangleAreas_.push_back(total);
    }
    areasMesh_ = mesh->resourceId();
    areasVersion_ = mesh->version();
  }
  // Areas 1 and 3 give totals 1 and 4. A pick of 2.5 finds the second triangle, which is therefore
  // chosen three times in four.
  const float pick = rng_.Range(0.0f, triangleAreas_.back());
  const std::size_t tri = std::min<std::size_t>(
      std::lower_bound(triangleAreas_.begin(), triangleAreas_.end(), pick) - triangleAreas_.begin(),
      triangleAreas_.size() - 1);
  float u = rng_.Value(), v = rng_.Value();
  // u and v cover a square, and this folds its far half back onto the triangle: (0.8, 0.6) becomes
  // (0.2, 0.4). The spread stays even and no draw is wasted.
  if (u + v > 1.0f) {
    u = 1.0f - u;
    v = 1.0f - v;
  }
  Vec3 corner[3];
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t index = mesh->indices[tri * 3 + k];
    // Skinned corners are baked one by one, so particles leave the surface as it is posed now.
    corner[k] = sr && shape.shapeType == ShapeType::SkinnedMeshRenderer
                    ? sr->BakeVertex(index)
                    : Vec3(mr->transform().localToWorldMatrix() * Vec4(mesh->vertices[index], 1.0f));
  }
  position = corner[0] + (corner[1] - corner[0]) * u + (corner[2] - corner[0]) * v;
  const Vec3 n = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
  direction = glm::length(n) > 1e-12f ? glm::normalize(n) : kVec3Up;
}

// Returns a world position and a unit direction. Apart from the mesh types, a shape is sampled in
// its own space facing +z and then moved by EmitterMatrix. With the shape disabled, particles
// leave its centre along +z.
void ParticleSystem::SampleShape(Vec3& position, Vec3& direction) {
  if (shape.enabled &&
      (shape.shapeType == ShapeType::MeshRenderer || shape.shapeType == ShapeType::SkinnedMeshRenderer)) {
    SampleMeshSurface(position, direction);
    return;
  }
  Vec3 p(0.0f), d(0.0f, 0.0f, 1.0f);
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ShapeType::Point:
        d = rng_.OnUnitSphere();
        break;
      case ShapeType::Sphere:
      case ShapeType::Hemisphere: {
        d = rng_.OnUnitSphere();
        // Mirrors the back half forward, so both halves of the sphere serve the half facing +z.
        if (shape.shapeType == ShapeType::Hemisphere) d.z = std::abs(d.z);
        // The cube root spreads points evenly through the volume. Half the radius holds an eighth
        // of the volume, and a draw of 0.125 gives exactly half; a plain factor would crowd the
        // centre.
        p = d * (shape.radius * std::cbrt(rng_.Value()));
        break;
      }
      case ShapeType::Cone: {
        const Vec2 disc = rng_.InsideUnitCircle();
        // The same disc point sets start and tilt: the centre shoots straight along +z, the rim
        // leans outward by the full angle.
        p = Vec3(disc * shape.radius, 0.0f);
        // Stops at 89 degrees because the tangent grows without limit towards 90.
        const float spread = std::tan(Clamp(shape.angle, 0.0f, 89.0f) * kDeg2Rad);
        d = glm::normalize(Vec3(disc * spread, 1.0f));
        break;
      }
      case ShapeType::Box:
        // boxSize is the full edge length, hence the range of half a unit to each side. The
        // direction stays +z.
        p = Vec3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) * shape.boxSize;
        break;
      default:
        break;
    }
  }
  const Mat4 m = EmitterMatrix();
  position = Vec3(m * Vec4(p, 1.0f));
  // With w = 0 the object's position does not affect the direction. Scale does, so the result is
  // normalised again, with a fallback for a scale of zero.
  const Vec3 wd = Vec3(m * Vec4(d, 0.0f));
  direction = glm::length(wd) > 1e-12f ? glm::normalize(wd) : kVec3Forward;
}

void ParticleSystem::EmitOne() {
  // At the limit the particle is dropped, not postponed: Step has already taken it off the debt.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  Vec3 position, direction;
  SampleShape(position, direction);
  Particle p;
  // A lifetime above zero keeps the age ratio in BuildGeometry defined.
  p.lifetime = std::max(1e-3f, main.startLifetime.Sample(rng_));
  const float speed = main.startSpeed.Sample(rng_);
  p.size = main.startSize.Sample(rng_);
  p.rotation = main.startRotation.Sample(rng_);
  // One blend for all channels gives a colour on the line between the two. Equal colours skip the
  // draw, so setting them apart also shifts later values of a seeded sequence.
  const float blend = main.startColor == main.startColor2 ? 0.0f : rng_.Value();
  p.color = main.startColor + (main.startColor2 - main.startColor) * blend;
  if (main.simulationSpace == SimulationSpace::Local) {
    // The sampled point is in world space; storing it relative to the object makes the particle
    // follow when the object moves.
    p.position = transform().InverseTransformPoint(position);
    p.velocity = transform().InverseTransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  particles_.push_back(p);
}

Bounds ParticleSystem::worldBounds() const {
  const bool local = main.simulationSpace == SimulationSpace::Local;
  const Mat4& m = transform().localToWorldMatrix();
  if (particles_.empty()) return {transform().position(), Vec3(0.0f)};
  // Starts inside out, so the first particle sets both corners. The early return for no particles
  // keeps the infinities from getting out.
  Vec3 mn(kInfinity), mx(-kInfinity);
  float biggest = 0.0f;
  for (const Particle& p : particles_) {
    const Vec3 w = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
    mn = glm::min(mn, w);
    mx = glm::max(mx, w);
    biggest = std::max(biggest, p.size);
  }
  Bounds b = Bounds::FromMinMax(mn, mx);
  // A turned square's corner lies about 0.71 of its size from the centre, so 0.75 covers any
  // rotation at the start size.
  b.extents += Vec3(biggest * 0.75f);  // sizes may grow over the lifetime curve
  return b;
}

// Appends one quad per particle, spanned by the given right and up vectors so that it faces the
// viewer they belong to. Size and colour curves are applied here only; the stored particle keeps
// its start values.
void ParticleSystem::BuildGeometry(const Vec3& right, const Vec3& up, std::vector<DynamicVertex>& vertices,
                                   std::vector<std::uint32_t>& indices) const {
  const bool local = main.simulationSpace == SimulationSpace::Local;
  const Mat4& m = transform().localToWorldMatrix();
  for (const Particle& p : particles_) {
    const float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
    float size = p.size;
    if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.Evaluate(t);
    Color color = p.color;
    if (colorOverLifetime.enabled) color *= colorOverLifetime.color.Evaluate(t);
    const Vec3 c = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
    const float a = p.rotation * kDeg2Rad;
    // Turns both axes within the quad's plane: at 90 degrees r points along up and u along minus
    // right. Half the size is used because the corners lie on both sides of the centre.
    const Vec3 r = (right * std::cos(a) + up * std::sin(a)) * (size * 0.5f);
    const Vec3 u = (up * std::cos(a) - right * std::sin(a)) * (size * 0.5f);
    const std::uint32_t packed = PackColor(color);
    // The buffers may already hold other vertices, so indices count from the current end.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({c - r - u, {0, 0}, packed});
    vertices.push_back({c + r - u, {1, 0}, packed});
    vertices.push_back({c + r + u, {1, 1}, packed});
    vertices.push_back({c - r + u, {0, 1}, packed});
    // Two triangles share the diagonal from the first corner to the third.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace platform
