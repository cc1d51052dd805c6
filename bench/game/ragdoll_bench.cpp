// Thirty enemy ragdoll bodies (Characters/Ragdoll/EnemyBody) on a floor, one
// frame of 0.02 s per iteration with its one physics step: the bodies'
// rigid parts and joints, their lift and, while they walk, their gait. Each
// walking body's pelvis is pulled round a circle after a point moving at
// 1.2 m/s, with the 100 N pull and the linear drag of 2 an enemy gives it,
// so the bodies keep walking on the floor however long the run. The
// figure to read is the time per frame (the whole frame with 30 enemies
// should stay within 2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "characters/enemy.h"
#include "characters/ragdoll_movement.h"
#include "core/settings.h"
#include "core/game_components.h"
#include "core/user.h"
#include "platform/assets/template.h"
#include "platform/math/functions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace {

using namespace platform;

constexpr int kBodies = 30;
constexpr int kColumns = 6;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 1.2f;     // m/s, the enemies' walking speed
constexpr float kPull = 100.0f;    // N, the pull on the pelvis
constexpr float kRadius = 1.2f;    // m, of each body's walk
constexpr float kSpacing = 3.0f;   // m between bodies

/// A frame clock of kStep, the game's components and a floor `size` metres wide.
Scene& StartWorld(const std::shared_ptr<ManualClock>& clock, float size) {
  Time::SetClock(clock);
  FrameLoop::ResetAll();
  Time::SetFixedDeltaTime(kStep);
  RegisterGameComponents();
  Scene& scene = SceneManager::ActiveScene();
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetLayer(layers::kFloor);
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({size, 1, size});
  return scene;
}

/// Where body `i` of the crowd starts: a grid of kColumns, kSpacing apart.
Vec3 GridPlace(int i) {
  return Vec3((i % kColumns - (kColumns - 1) * 0.5f) * kSpacing, 0.0f,
              (i / kColumns - (kBodies / kColumns - 1) * 0.5f) * kSpacing);
}

/// The bodies on their floor, a running stage, and the walking driver.
class Crowd {
 public:
  explicit Crowd(bool walk) : walk_(walk) {
    Scene& scene = StartWorld(clock_, 60.0f);
    scene.CreateObject("User").AddComponent<User>().gameIsRunning = true;
    auto body = Resources::Load<Template>("Characters/Ragdoll/EnemyBody");
    for (int i = 0; i < kBodies && body; ++i) {
      const Vec3 at = GridPlace(i);
      SceneObject* b = Instantiate(**body, at, QuatIdentity());
      centres_.push_back(at);
      pelvises_.push_back(b->transform().Find("Pelvis")->sceneObject().GetComponent<Rigidbody>());
      for (Rigidbody* part : b->GetComponentsInChildren<Rigidbody>()) part->SetDrag(2.0f);
      if (walk_) b->GetComponent<RagdollMovement>()->SetMovementState(true);
    }
    for (int i = 0; i < 50; ++i) Frame();  // settle on the floor, start walking
  }
  ~Crowd() { FrameLoop::ResetAll(); }

  void Frame() {
    if (walk_) Pull();
    clock_->Advance(kStep);
    FrameLoop::RunFrame(kStep);
    time_ += kStep;
  }
  /// Mean distance of the pelvises from their circles' centres, metres.
  float Spread() const {
    float sum = 0.0f;
    for (std::size_t i = 0; i < pelvises_.size(); ++i) {
      Vec3 d = pelvises_[i]->position() - centres_[i];
      d.y = 0.0f;
      sum += glm::length(d);
    }
    return pelvises_.empty() ? 0.0f : sum / static_cast<float>(pelvises_.size());
  }

 private:
  // As the enemy's driver: each pelvis faces the way it goes and is pulled
  // towards a point that runs round the body's circle.
  void Pull() {
    const float a = time_ * kSpeed / kRadius;
    for (std::size_t i = 0; i < pelvises_.size(); ++i) {
      const Vec3 goal = centres_[i] + Vec3(std::cos(a), 0.0f, std::sin(a)) * kRadius;
      Vec3 w = goal - pelvises_[i]->position();
      w.y = 0.0f;
      if (glm::dot(w, w) < 1e-6f) continue;
      w = glm::normalize(w);
      pelvises_[i]->transform().SetRotation(LookRotation(Vec3(w.x, -0.5f, w.z), Vec3(0, -1, 0)));
      pelvises_[i]->AddForce(w * kPull, ForceMode::Force);
    }
  }

  bool walk_;
  float time_ = 0.0f;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::vector<Vec3> centres_;
  std::vector<Rigidbody*> pelvises_;
};

void Run(benchmark::State& state, bool walk) {
  Crowd crowd(walk);
  for (auto _ : state) crowd.Frame();
  // About kRadius while they walk their circles, about 0 standing.
  state.counters["spread_m"] = crowd.Spread();
}

void BM_RagdollsWalking(benchmark::State& state) { Run(state, true); }
void BM_RagdollsStanding(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_RagdollsWalking)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RagdollsStanding)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// Thirty whole enemies (Characters/Enemy_Classic) driven by their own AI:
/// they chase a target that circles the crowd, and every 10 frames one of
/// them is knocked down (a blow of no damage), so at any time some walk,
/// some lie and some get up. One 0.02 s frame per iteration; the figures
/// are the mean frame and, in p99_us, the 99th-percentile frame.
class Enemies {
 public:
  Enemies() {
    Scene& scene = StartWorld(clock_, 80.0f);
    User& user = scene.CreateObject("User").AddComponent<User>();
    if (auto settings = Resources::Load<HyperCasual::Core::Settings>("Settings/GameSettings")) user.settings = *settings;
    user.gameIsRunning = true;
    SceneObject& target = scene.CreateObject("Target");
    user.player = target.AddComponent<Player>();
    target_ = &target.transform();
    auto made = Resources::Load<Template>("Characters/Enemy_Classic");
    for (int i = 0; i < kBodies && made; ++i) {
      enemies_.push_back(Instantiate(**made, GridPlace(i), QuatIdentity())->GetComponent<Enemy>());
    }
    for (int i = 0; i < 50; ++i) Frame();
  }
  ~Enemies() { FrameLoop::ResetAll(); }

  void Frame() {
    const float a = time_ * 0.3f;
    target_->SetPosition(Vec3(std::cos(a), 0.0f, std::sin(a)) * 12.0f);
    if (++frame_ % 10 == 0 && !enemies_.empty()) {
      Enemy* e = enemies_[(frame_ / 10) % enemies_.size()];
      e->TakeDamage(0.0f, false, false);
    }
    clock_->Advance(kStep);
    FrameLoop::RunFrame(kStep);
    time_ += kStep;
  }
  int Down() const {
    int n = 0;
    for (const Enemy* e : enemies_) n += e->knockDown ? 1 : 0;
    return n;
  }

 private:
  float time_ = 0.0f;
  int frame_ = 0;
  Transform* target_ = nullptr;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::vector<Enemy*> enemies_;
};

void BM_EnemiesChasingAndKnockedDown(benchmark::State& state) {
  Enemies crowd;
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    crowd.Frame();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) state.counters["p99_us"] = frames[frames.size() * 99 / 100];
  state.counters["down"] = crowd.Down();
}

BENCHMARK(BM_EnemiesChasingAndKnockedDown)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
