/*
 * Checks how scenes replace one another: loads at once, loads put off to the end of a frame, and
 * asynchronous loads whose activation can be held back. Most tests register two small scenes by
 * index and name, start a load, run frames and look at which scene is active and which objects are
 * left. A component that counts its own destruction shows what a load removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "tests/support/world.h"

namespace platform {
namespace {

struct Marker : Component {
  // Shared by all markers and carried from test to test, so a test sets it to 0 just before the
  // load it measures.
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

// Registers builders and loads nothing; the objects appear when a scene is built. Each scene holds
// one Marker, so replacing it adds 1 to the count.
void RegisterTwoScenes() {
  SceneManager::RegisterScene(0, "Loading", [](Scene& s) { s.CreateObject("Splash").AddComponent<Marker>(); });
  SceneManager::RegisterScene(1, "Game", [](Scene& s) {
    s.CreateObject("User").AddComponent<Marker>();
    s.CreateObject("Stage");
  });
}

TEST(Scenes, LoadHappensAtTheEndOfTheFrame) {
  testing::World world;
  RegisterTwoScenes();
  SceneManager::LoadSceneNow(0);
  EXPECT_EQ(SceneManager::ActiveScene().name(), "Loading");
  Marker::destroyed = 0;

  SceneManager::LoadScene("Game");
  // The request alone changes nothing: index 0 stays active until the frame is over.
  EXPECT_EQ(SceneManager::ActiveScene().buildIndex(), 0);
  world.Frame();
  EXPECT_EQ(SceneManager::ActiveScene().name(), "Game");
  EXPECT_EQ(SceneManager::ActiveScene().buildIndex(), 1);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_NE(SceneManager::ActiveScene().Find("User"), nullptr);
  EXPECT_EQ(SceneManager::ActiveScene().Find("Splash"), nullptr);
}

TEST(Scenes, ObjectsKeptAcrossLoadsSurvive) {
  testing::World world;
  RegisterTwoScenes();
  SceneManager::LoadSceneNow(0);
  auto& audio = SceneObject::Create("Audio");
  auto& child = SceneObject::Create("Child", &audio.transform());
  auto& counter = child.AddComponent<Marker>();
  Ref<Marker> kept = counter;
  SceneManager::KeepAcrossLoads(child);  // moves the whole root
  SceneManager::LoadScene(1);
  world.Frame();
  SceneManager::LoadScene(1);
  world.Frame();
  EXPECT_TRUE(kept);
  // One LoadSceneNow and two LoadScene calls make 3. The second load of "Game" also destroys the
  // first User, so its marker is not counted below.
  EXPECT_EQ(SceneManager::LoadCount(), 3);
  EXPECT_EQ(SceneManager::FindAll<Marker>().size(), 2u);  // kept one + the new User's
}

TEST(Scenes, AsyncLoadHoldsActivationUntilAllowed) {
  testing::World world;
  RegisterTwoScenes();
  SceneManager::LoadSceneNow(0);
  auto load = SceneManager::LoadSceneAsync("Game");
  // Set before the first frame, or the load could activate in it. While held, progress stops at
  // 0.9 and the old scene stays active however many frames pass.
  load->allowSceneActivation = false;
  world.Frame();
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  world.Frame();
  EXPECT_EQ(SceneManager::ActiveScene().name(), "Loading");
  load->allowSceneActivation = true;
  world.Frame();
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(SceneManager::ActiveScene().name(), "Game");
}

TEST(Scenes, AnAsyncBuilderCreatesInTheSceneItBuilds) {
  testing::World world;
  SceneManager::RegisterScene(0, "Loading", [](Scene& s) { s.CreateObject("Splash"); });
  // Ignores the scene it is given and creates without a parent. The object must still land in the
  // scene being built, not in "Loading", which is active meanwhile.
  SceneManager::RegisterScene(1, "Game", [](Scene&) {
    // As a builder that clones templates without a parent does.
    SceneObject::Create("Cloned").AddComponent<Marker>();
  });
  SceneManager::LoadSceneNow(0);
  auto load = SceneManager::LoadSceneAsync("Game");
  load->allowSceneActivation = false;
  world.Frame();
  EXPECT_EQ(SceneManager::ActiveScene().name(), "Loading");
  EXPECT_EQ(SceneManager::ActiveScene().Find("Cloned"), nullptr);
  Marker::destroyed = 0;
  load->allowSceneActivation = true;
  world.Frame();
  EXPECT_NE(SceneManager::ActiveScene().Find("Cloned"), nullptr);
  // A clone placed in "Loading" would have been destroyed with it and counted here.
  EXPECT_EQ(Marker::destroyed, 0);
}

TEST(Scenes, ListenersHearEachChangeOfTheActiveScene) {
  testing::World world;
  RegisterTwoScenes();
  std::vector<std::string> heard;
  const auto id = SceneManager::AddActiveSceneChanged(
      [&](const std::string& from, const std::string& to) { heard.push_back(from + ">" + to); });
  SceneManager::LoadSceneNow(0);
  SceneManager::LoadScene(1);
  world.Frame();
  SceneManager::LoadScene(1);
  world.Frame();
  auto load = SceneManager::LoadSceneAsync(0);
  world.Frame();
  world.Frame();
  SceneManager::RemoveActiveSceneChanged(id);
  SceneManager::LoadScene(1);
  world.Frame();
  // The first change comes from an empty name, and loading the active scene again counts as a
  // change. The load after the listener's removal adds no fifth entry.
  EXPECT_EQ(heard, (std::vector<std::string>{">Loading", "Loading>Game", "Game>Game", "Game>Loading"}));
}

TEST(Scenes, UnknownScenesAreLoggedErrors) {
  testing::World world;
  RegisterTwoScenes();
  log::Capture capture;
  SceneManager::LoadScene(7);
  SceneManager::LoadScene("Nowhere");
  auto load = SceneManager::LoadSceneAsync("Nowhere");
  // An unknown name still gives a usable load object, already done, so waiting on it ends.
  EXPECT_TRUE(load->isDone);
  EXPECT_TRUE(capture.Contains("build index 7"));
  // One error each from LoadScene and LoadSceneAsync.
  EXPECT_EQ(capture.Count("\"Nowhere\" is not registered"), 2);
  world.Frame();
  EXPECT_EQ(SceneManager::ActiveScene().buildIndex(), -1);
}

}  // namespace
}  // namespace platform
