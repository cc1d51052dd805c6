/*
 * Runs particle systems and a trail through frames of fixed length and compares particle counts
 * with what can be worked out by hand. The fixture's helper builds each system with the same seed,
 * rate and lifetime, and a test changes only the settings it is about. Values are chosen to fall
 * between frame boundaries where a particle's death or a burst is timed, so that small rounding in
 * the summed clock does not move an event into another frame. Tests that destroy objects watch
 * them through Ref handles taken beforehand.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/time/time.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// Frames of 0.1 s: a rate of 10 per second makes one particle a frame.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem& System() {
    auto& ps = world.Create("Particles").AddComponent<ParticleSystem>();
    ps.useAutoRandomSeed = false;
    ps.randomSeed = 3;
    // Just under ten frames, so a particle is still there nine frames after it appeared and gone
    // at the tenth.
    ps.main.startLifetime = 0.95f;
    ps.emission.rateOverTime = 10.0f;
    return ps;
  }
  testing::World world{0.1f};
};

TEST_F(ParticleTest, RateOverTimeSettlesAtRateTimesLifetime) {
  ParticleSystem& ps = System();
  world.Frame();
  EXPECT_EQ(ps.particleCount(), 1);
  world.Simulate(2.0f);
  EXPECT_EQ(ps.particleCount(), 10) << "ten a second, each living just under a second";
}

TEST_F(ParticleTest, BurstsFireOncePerCycle) {
  ParticleSystem& ps = System();
  ps.emission.rateOverTime = 0.0f;
  ps.main.duration = 1.0f;
  // Longer than the whole test, so no particle dies and the counts are plain sums of the bursts:
  // 25, then 30, 35 and 60.
  ps.main.startLifetime = 10.0f;
  // The fields are time, count, cycles and interval. The second burst gives 5 particles at 0.45
  // and 5 more at 0.65.
  ps.emission.bursts = {{0.0f, 25, 1, 0.0f}, {0.45f, 5, 2, 0.2f}};
  world.Frame();  // t = 0.1: the first burst
  EXPECT_EQ(ps.particleCount(), 25);
  world.Simulate(0.5f);  // t = 0.6: 0.45 fired, 0.65 not yet
  EXPECT_EQ(ps.particleCount(), 30);
  world.Simulate(0.4f);  // t = 1.0: end of the first cycle
  EXPECT_EQ(ps.particleCount(), 35);
  world.Frame();  // the second cycle starts with its burst
  EXPECT_EQ(ps.particleCount(), 60);
}

TEST_F(ParticleTest, StopClearAndTheEmissionSwitch) {
  ParticleSystem& ps = System();
  world.Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 5);
  ps.emission.enabled = false;
  world.Simulate(0.5f);
  // The oldest particle appeared at 0.1 and the clock is now at 1.0, so its age of 0.9 is still
  // below the lifetime of 0.95.
  EXPECT_EQ(ps.particleCount(), 5) << "no new ones; the first ones still live";
  // Switched on again first, so that it is Stop and not the switch that keeps new particles from
  // appearing.
  ps.emission.enabled = true;
  ps.Stop();
  EXPECT_FALSE(ps.isEmitting());
  world.Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 0) << "stopped: the rest die out";
  EXPECT_TRUE(ps.isStopped());
  ps.Play();
  world.Simulate(0.3f);
  EXPECT_EQ(ps.particleCount(), 3);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, UnscaledSystemsRunThroughAPause) {
  ParticleSystem& scaled = System();
  ParticleSystem& unscaled = System();
  unscaled.main.useUnscaledTime = true;
  // The scale applies to the clock both systems live under. The first stands still, while the
  // second goes on by real frame lengths and emits its five.
  Time::SetTimeScale(0.0f);
  world.Simulate(0.5f);
  EXPECT_EQ(scaled.particleCount(), 0);
  EXPECT_EQ(unscaled.particleCount(), 5);
}

// The sphere shape and the speed range make positions depend on random draws. Exact equality
// therefore needs both systems to draw the same numbers in the same order.
TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  ParticleSystem& a = System();
  ParticleSystem& b = System();
  for (ParticleSystem* ps : {&a, &b}) {
    ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps->main.startSpeed = FloatRange(1.0f, 3.0f);
    ps->main.gravityModifier = 1.0f;
  }
  world.Simulate(0.5f);
  // Has to hold before the loop, which uses the count of a to index into b as well.
  ASSERT_EQ(a.particleCount(), b.particleCount());
  for (int i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

// A one-shot effect with the Destroy stop action removes its object once it
// and the systems below it are spent: not while a child's particles live,
// not before it has played, and after an explicit Stop of a looping one.
TEST_F(ParticleTest, TheDestroyStopActionWaitsForTheLastParticle) {
  auto oneShot = [](ParticleSystem& ps, float lifetime) {
    ps.main.looping = false;
    ps.main.duration = 0.2f;
    ps.main.startLifetime = lifetime;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {{0.0f, 5, 1, 0.0f}};
  };
  ParticleSystem& burst = System();
  oneShot(burst, 0.45f);
  burst.main.stopAction = ParticleSystem::StopAction::Destroy;
  ParticleSystem& child = world.Create("Child", &burst.transform()).AddComponent<ParticleSystem>();
  oneShot(child, 0.95f);
  ParticleSystem& kept = System();
  oneShot(kept, 0.45f);  // stop action None
  ParticleSystem& idle = System();
  idle.main.playOnAwake = false;
  idle.main.stopAction = ParticleSystem::StopAction::Destroy;
  ParticleSystem& looping = System();
  looping.main.stopAction = ParticleSystem::StopAction::Destroy;
  // The handles turn false once their object is destroyed, which the component references cannot
  // show. Those references must not be used after that point.
  Ref<SceneObject> burstObject = burst.sceneObject(), keptObject = kept.sceneObject(),
                   idleObject = idle.sceneObject(), loopingObject = looping.sceneObject();

  // At 0.8 the parent's particles, living 0.45, are gone and the child's, living 0.95, are not.
  // The next 0.5 brings the clock to 1.3, past both.
  world.Simulate(0.8f);
  ASSERT_TRUE(burstObject) << "its own particles are gone, the child's still fly";
  EXPECT_EQ(burst.particleCount(), 0);
  EXPECT_GT(child.particleCount(), 0);
  world.Simulate(0.5f);
  EXPECT_FALSE(burstObject) << "spent, children included";
  EXPECT_TRUE(keptObject);
  EXPECT_TRUE(idleObject) << "never played: nothing has finished";
  ASSERT_TRUE(loopingObject) << "a looping system never ends by itself";
  looping.Stop();
  world.Frame();
  EXPECT_TRUE(loopingObject) << "stopped, but its last particles still live";
  world.Simulate(1.0f);
  EXPECT_FALSE(loopingObject);
}

TEST_F(ParticleTest, TrailPointsFollowAndExpire) {
  SceneObject& o = world.Create("Knife");
  auto& trail = o.AddComponent<TrailRenderer>();
  // The object moves 1 unit a frame, above the minimum distance, so each frame can leave a point.
  // After four frames the point from the first is 0.3 old and still within its time.
  trail.time = 0.35f;
  trail.minVertexDistance = 0.5f;
  for (int i = 1; i <= 4; ++i) {
    o.transform().SetPosition({static_cast<float>(i), 0, 0});
    world.Frame();
  }
  EXPECT_EQ(trail.GetPosition(trail.positionCount() - 1), Vec3(4, 0, 0)) << "the newest point rides with the object";
  EXPECT_LE(trail.positionCount(), 5);
  EXPECT_GE(trail.positionCount(), 3);
  trail.emitting = false;
  world.Simulate(0.5f);
  // With emission off the newest point ages like the others, so half a second empties the trail
  // completely.
  EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
}  // namespace platform
