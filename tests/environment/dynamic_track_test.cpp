// TrackSpline and DynamicTrack: positions by distance along the curve, and
// props placed along it with banned and disabled spawns.
#include <gtest/gtest.h>

#include <cmath>

#include "environment/dynamic_track.h"
#include "environment/dynamic_track_spline.h"
#include "platform/math/functions.h"
#include "platform/math/random.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/environment/stage_tools_fixture.h"
#include "tests/support/world.h"

namespace {

using namespace platform;
using stage_tools_test::Named;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TrackSpline, SamplesByDistanceAlongTheCurve) {
  platform::testing::World world;
  auto& spline = world.Create("Track").AddComponent<TrackSpline>();

  // A straight track: distance is plain length, clamped at both ends.
  spline.points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 30}};
  EXPECT_NEAR(spline.Length(), 30.0f, 1e-3f);
  struct Case {
    float distance;
    Vec3 point;
  };
  const Case straight[] = {{-5, {0, 0, 0}}, {0, {0, 0, 0}}, {5, {0, 0, 5}}, {10, {0, 0, 10}},
                           {25, {0, 0, 25}}, {30, {0, 0, 30}}, {99, {0, 0, 30}}};
  for (const Case& c : straight) {
    SCOPED_TRACE(c.distance);
    // The middle point is shared by two spans of unequal length: the
    // measured table, not the raw parameter, must place 5 and 25.
    ExpectNear(spline.PointAtDistance(c.distance), c.point, 0.05f);
  }
  EXPECT_FLOAT_EQ(spline.DistanceToParameter(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(spline.DistanceToParameter(1000.0f), 1.0f);

  // A bend: the curve passes through every point and is longer than the
  // chords; evenly spaced distances give evenly spaced points on it.
  spline.points = {{0, 0, 0}, {10, 0, 10}, {0, 0, 20}};
  spline.Remeasure();
  const float chords = 2.0f * std::sqrt(200.0f);
  EXPECT_GT(spline.Length(), chords);
  ExpectNear(spline.PointAtDistance(spline.Length() * 0.5f), {10, 0, 10}, 0.3f);
  const float step = spline.Length() / 8.0f;
  for (int k = 0; k < 8; ++k) {
    const float gap = glm::length(spline.PointAtDistance(step * (k + 1)) - spline.PointAtDistance(step * k));
    EXPECT_NEAR(gap, step, step * 0.05f) << "step " << k;
  }

  // Rotations look along the curve: forward (+Z) at the start of the bend
  // leans to +X, at the far end towards -X.
  const Vec3 atStart = spline.RotationAt(0.0f) * Vec3(0, 0, 1);
  const Vec3 atEnd = spline.RotationAt(1.0f) * Vec3(0, 0, 1);
  EXPECT_GT(atStart.x, 0.3f);
  EXPECT_LT(atEnd.x, -0.3f);
  EXPECT_NEAR(glm::length(atStart), 1.0f, 1e-4f);

  // Too few points: no length, no crash.
  spline.points = {{1, 2, 3}};
  spline.Remeasure();
  EXPECT_FLOAT_EQ(spline.Length(), 0.0f);
  ExpectNear(spline.PointAtDistance(4.0f), {1, 2, 3}, 1e-5f);
}

struct TrackWorld {
  TrackWorld() {
    SceneObject& o = world.Create("Track");
    o.transform().SetPosition({100, 0, 0});
    spline = &o.AddComponent<TrackSpline>();
    spline->points = {{0, 0, 0}, {0, 0, 40}};
    track = &o.AddComponent<DynamicTrack>();
  }
  std::vector<std::string> Placed() const {
    std::vector<std::string> names;
    for (const auto& o : track->stageObjects) names.push_back(o ? o->name() : "?");
    return names;
  }
  platform::testing::World world;
  TrackSpline* spline = nullptr;
  DynamicTrack* track = nullptr;
};

TEST(DynamicTrack, PlacesOnePropPerKeptSpawnAlongTheTrackAfterFourFrames) {
  TrackWorld w;
  const auto lamp = Named("Lamp"), crate = Named("Crate"), tree = Named("Tree");
  w.track->stageSpawns = {
      {"lamp", 10.0f, {2, 0, 0}, {lamp}, false},
      {"mixed", 20.0f, {}, {lamp, crate}, false},
      {"off", 25.0f, {}, {tree}, true},
      {"nothing", 30.0f, {}, {}, false},
      {"tree", 35.0f, {}, {tree}, false},
  };
  w.track->GenerateStage("");
  for (int i = 0; i < 3; ++i) w.world.Frame();
  EXPECT_TRUE(w.track->stageObjects.empty()) << "placed before four frames had ended";
  w.world.Frame();
  ASSERT_EQ(w.track->stageObjects.size(), 3u);
  const Transform& first = w.track->stageObjects[0]->transform();
  EXPECT_EQ(&first.parent()->sceneObject(), &w.track->sceneObject());
  ExpectNear(first.localPosition(), {2, 0, 10}, 1e-3f);
  ExpectNear(first.position(), {102, 0, 10}, 1e-3f);
  EXPECT_EQ(w.Placed()[2], "Tree");

  // A banned name drops every spawn that could pick it, even where the
  // other template is allowed; the old props are cleared first.
  struct Case {
    const char* banned;
    std::vector<std::string> placed;
  };
  const Case cases[] = {
      {"Lamp", {"Tree"}},
      {"Crate,Tree", {"Lamp"}},
      {"Nope", {"Lamp", "?", "Tree"}},  // the mixed spawn picks at random
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banned);
    const auto before = w.track->stageObjects;
    w.track->GenerateStage(c.banned);
    for (int i = 0; i < 5; ++i) w.world.Frame();
    EXPECT_EQ(w.track->bannedSpawns, c.banned);
    for (const auto& old : before) EXPECT_FALSE(old) << "an old prop is still there";
    auto placed = w.Placed();
    ASSERT_EQ(placed.size(), c.placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
      if (c.placed[i] != "?") {
        EXPECT_EQ(placed[i], c.placed[i]);
      }
  }
}

TEST(DynamicTrack, ADisabledSpawnStillTakesItsRandomDraw) {
  // The spawn after a disabled one picks the same template whether the
  // disabled one is there or is switched on: both cost one draw.
  const auto a = Named("A"), b = Named("B"), c = Named("C"), d = Named("D");
  std::string picks[2];
  for (int run = 0; run < 2; ++run) {
    TrackWorld w;
    w.track->stageSpawns = {{"first", 5.0f, {}, {a, b, c, d}, run == 0},
                            {"second", 15.0f, {}, {a, b, c, d}, false}};
    Random::Global().Seed(7);
    w.track->GenerateStage("");
    for (int i = 0; i < 4; ++i) w.world.Frame();
    picks[run] = w.track->stageObjects.back()->name();
    EXPECT_EQ(w.track->stageObjects.size(), run == 0 ? 1u : 2u);
  }
  EXPECT_EQ(picks[0], picks[1]);
}

}  // namespace
