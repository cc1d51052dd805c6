// Guide markers: the start sign's class-wide instance across scene loads and
// its endless animation; the arrow row lighting from its far end.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "environment/arrows.h"
#include "environment/start_cursor_target.h"
#include "platform/math/functions.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "tests/support/world.h"

namespace {

using namespace platform;

/// A start sign as a template would make it: the marker on a holder, with
/// its field set before it is created, and the sign with an image below it.
StartCursorTarget& MakeSign(Scene& scene, Image** image = nullptr) {
  SceneObject& holder = scene.CreateObject("StartCursor");
  holder.SetActive(false);
  SceneObject& sign = scene.CreateObject("Target", &holder.transform());
  Image& picture = sign.AddComponent<Image>();
  if (image) *image = &picture;
  auto& marker = holder.AddComponent<StartCursorTarget>();
  marker.targetToHead = sign;
  holder.SetActive(true);
  return marker;
}

TEST(StartCursorTarget, InstanceIsTheCurrentSceneSignOrEmpty) {
  platform::testing::World world;
  SceneManager::RegisterScene(1, "WithSign", [](Scene& s) { MakeSign(s); });
  SceneManager::RegisterScene(2, "WithoutSign", [](Scene& s) { s.CreateObject("Floor"); });

  EXPECT_FALSE(StartCursorTarget::instance);
  SceneManager::LoadSceneNow(1);
  StartCursorTarget* first = StartCursorTarget::instance.Get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->sceneObject().name(), "StartCursor");

  struct Step {
    int scene;
    bool hasSign;
  };
  for (const Step step : {Step{1, true}, Step{2, false}, Step{1, true}}) {
    const ObjectId before = StartCursorTarget::instance.Id();
    SceneManager::LoadScene(step.scene);
    world.Frame();
    ASSERT_EQ(static_cast<bool>(StartCursorTarget::instance), step.hasSign) << step.scene;
    if (step.hasSign) {
      EXPECT_NE(StartCursorTarget::instance.Id(), before) << "the new scene's sign, not the old one";
      EXPECT_EQ(&StartCursorTarget::instance->sceneObject().scene(), &SceneManager::ActiveScene());
    }
  }

  // Destroying the sign's object clears it too.
  Destroy(&StartCursorTarget::instance->sceneObject());
  world.Frame();
  EXPECT_FALSE(StartCursorTarget::instance);
}

TEST(StartCursorTarget, SignSpinsPulsesAndBlinksEndlessly) {
  platform::testing::World world(0.05f);
  Image* image = nullptr;
  StartCursorTarget& marker = MakeSign(world.scene(), &image);
  Transform& sign = marker.targetToHead->transform();

  struct Sample {
    float seconds;
    float roll;   ///< a turn every 2 s, linear
    float scale;  ///< 1 → 1.5 in 1 s and back, linear
    float alpha;  ///< 1 → 0 in 0.5 s and back, OutQuad
  };
  const Sample samples[] = {
      {0.25f, 45.0f, 1.125f, 0.25f},  // OutQuad(0.5) = 0.75 of the way
      {0.5f, 90.0f, 1.25f, 0.0f},
      {0.75f, 135.0f, 1.375f, 0.25f},  // the way back mirrors the way there
      {1.5f, 270.0f, 1.25f, 0.0f},
      {2.5f, 90.0f, 1.25f, 0.0f},  // the spin has restarted
      {3.0f, 180.0f, 1.5f, 1.0f},
  };
  float elapsed = 0.0f;
  for (const Sample& s : samples) {
    world.Simulate(s.seconds - elapsed);
    elapsed = s.seconds;
    EXPECT_NEAR(DeltaAngle(sign.eulerAngles().z, s.roll), 0.0f, 0.01f) << s.seconds;
    EXPECT_NEAR(sign.localScale().x, s.scale, 1e-3f) << s.seconds;
    EXPECT_NEAR(image->alpha(), s.alpha, 1e-3f) << s.seconds;
  }
}

TEST(Arrows, RowLightsFromItsFarEndAndRepeatsWithoutPause) {
  platform::testing::World world(0.05f);
  SceneObject& row = world.Create("Arrows");
  auto unlit = std::make_shared<Material>("Standard");
  unlit->SetColor(Color(1, 1, 1, 0));
  std::array<MeshRenderer*, 5> arrows{};
  auto& lights = row.AddComponent<Arrows>();
  for (int i = 0; i < 5; ++i) {
    SceneObject& arrow = world.Create("Arrow" + std::to_string(i), &row.transform());
    arrows[i] = &arrow.AddComponent<MeshRenderer>();
    arrows[i]->SetSharedMaterial(unlit);
    lights.arrows.push_back(*arrows[i]);
  }

  // Arrow j (in the template's order) lights 0.1 s × (4 − j) into the row:
  // 0.2 s up to alpha 1, 0.2 s back down. The row is 0.8 s long.
  struct Sample {
    float seconds;
    std::array<float, 5> alpha;
  };
  const Sample samples[] = {
      {0.1f, {0, 0, 0, 0, 0.5f}},
      {0.2f, {0, 0, 0, 0.5f, 1}},
      {0.5f, {0.5f, 1, 0.5f, 0, 0}},
      {0.7f, {0.5f, 0, 0, 0, 0}},
      {0.85f, {0, 0, 0, 0, 0.25f}},  // the next run has begun
      {1.3f, {0.5f, 1, 0.5f, 0, 0}},
  };
  float elapsed = 0.0f;
  for (const Sample& s : samples) {
    world.Simulate(s.seconds - elapsed);
    elapsed = s.seconds;
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(arrows[j]->material().color().a, s.alpha[j], 1e-3f) << s.seconds << " arrow " << j;
  }
  EXPECT_EQ(unlit->color().a, 0.0f);  // each arrow fades its own copy
}

}  // namespace
