#include <gtest/gtest.h>

#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "tests/support/world.h"

namespace platform {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A 100 x 100 screen and a 90° camera: a point at depth z lies z units off
// the centre line at the screen's edge, which makes the numbers easy by hand.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Renderer::UseNullBackend({100, 100});
    camera = &world.Create("Camera").AddComponent<Camera>();
    camera->fieldOfView = 90.0f;
    camera->nearClipPlane = 0.5f;
  }
  testing::World world;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenPointHasTheOriginBottomLeft) {
  ExpectNear(camera->WorldToScreenPoint({0, 0, 4}), {50, 50, 4}, "centre");
  ExpectNear(camera->WorldToScreenPoint({2, 0, 2}), {100, 50, 2}, "right edge");
  ExpectNear(camera->WorldToScreenPoint({-1, -1, 2}), {25, 25, 2}, "lower left quarter");
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
  const Ray centre = camera->ScreenPointToRay({50, 50, 0});
  ExpectNear(centre.origin, {0, 0, 0.5f}, "origin");
  ExpectNear(centre.direction, {0, 0, 1}, "direction");
  const Ray corner = camera->ScreenPointToRay({100, 100, 0});
  ExpectNear(corner.origin, {0.5f, 0.5f, 0.5f}, "corner origin");
  ExpectNear(corner.direction, glm::normalize(Vec3(1, 1, 1)), "corner direction");
}

TEST_F(CameraTest, ScreenToWorldPointTakesDepthAlongForward) {
  ExpectNear(camera->ScreenToWorldPoint({75, 50, 2}), {1, 0, 2}, "right of centre");
  ExpectNear(camera->ScreenToWorldPoint({50, 0, 3}), {0, -3, 3}, "bottom edge");
}

TEST_F(CameraTest, FollowsItsTransform) {
  // Turned 90° right (+Z to +X) and raised: +X ahead, +Z to the left.
  camera->transform().SetPosition({0, 1, 0});
  camera->transform().SetRotation(LookRotation({1, 0, 0}));
  ExpectNear(camera->WorldToScreenPoint({5, 1, 0}), {50, 50, 5}, "straight ahead");
  ExpectNear(camera->WorldToScreenPoint({2, 1, -2}), {100, 50, 2}, "to the right");
  ExpectNear(camera->ScreenPointToRay({50, 100, 0}).direction, glm::normalize(Vec3(1, 1, 0)), "top edge");
}

TEST_F(CameraTest, RectLimitsThePixelsItCovers) {
  camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half: 50 x 100
  EXPECT_EQ(camera->pixelWidth(), 50);
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 4}), {75, 50, 4}, "centre of the right half");
}

}  // namespace
}  // namespace platform
