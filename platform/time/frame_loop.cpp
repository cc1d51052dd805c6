/*
 * Runs one frame as a fixed sequence of hook phases and scene calls. Tick measures the time since
 * the previous Tick and hands it to RunFrame, which advances the shared Time state, then works
 * through input, fixed steps, updates, rendering and end of frame. Hooks sit in one list per
 * phase, sorted by order, and RunPhase calls them.
 */
#include "platform/time/frame_loop.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/time/time_state.h"

namespace platform {
namespace {

struct HookEntry {
  std::uint64_t token;
  int order;
  std::shared_ptr<FrameLoop::Hook> hook;  // shared: a hook may remove itself while running
};

struct LoopState {
  std::vector<HookEntry> hooks[static_cast<int>(FramePhase::Count)];
  std::vector<std::pair<std::uint64_t, FrameLoop::Hook>> resets;
  std::uint64_t nextToken = 1;
  int stepsLastFrame = 0;
};

LoopState& L() {
  static LoopState state;
  return state;
}

void RunPhase(FramePhase phase) {
  auto& list = L().hooks[static_cast<int>(phase)];
  // Index walk: a hook may add or remove hooks while it runs.
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::shared_ptr<FrameLoop::Hook> hook = list[i].hook;
    (*hook)();
  }
}

}  // namespace

std::uint64_t FrameLoop::AddHook(FramePhase phase, Hook hook, int order) {
  auto& list = L().hooks[static_cast<int>(phase)];
  const std::uint64_t token = L().nextToken++;
  // Inserts after entries of equal order, so hooks with the same order run in the order they were
  // added.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const HookEntry& e) { return o < e.order; });
  list.insert(at, HookEntry{token, order, std::make_shared<Hook>(std::move(hook))});
  return token;
}

void FrameLoop::RemoveHook(std::uint64_t token) {
  for (auto& list : L().hooks)
    std::erase_if(list, [token](const HookEntry& e) { return e.token == token; });
  std::erase_if(L().resets, [token](const auto& e) { return e.first == token; });
}

std::uint64_t FrameLoop::AddResetHook(Hook hook) {
  const std::uint64_t token = L().nextToken++;
  L().resets.emplace_back(token, std::move(hook));
  return token;
}

void FrameLoop::RunFrame(float unscaledDelta) {
  Time::State& t = Time::S();
  // A negative delta counts as 0, and a 2-second stall as a third of a second at the default
  // maxDelta.
  t.unscaledDelta = std::clamp(unscaledDelta, 0.0f, t.maxDelta);
  t.delta = t.unscaledDelta * t.timeScale;
  t.time += t.delta;
  t.unscaledTime += t.unscaledDelta;
  ++t.frameCount;

  RunPhase(FramePhase::Input);

  // Starts come before the first fixed step a component sees.
  SceneManager::RunStarts();

  // Fixed steps on scaled time; the step length may change between steps.
  int steps = 0;
  // Time left over carries into later frames: 0.05 s at a step of 0.02 runs two steps and leaves
  // 0.01. The small tolerance keeps rounding from putting off a step that is just due.
  while (t.fixedTime + t.fixedDelta <= t.time + 1e-7) {
    t.fixedTime += t.fixedDelta;
    t.inFixedStep = true;
    SceneManager::RunPhysicsSteps();
    RunPhase(FramePhase::StepBegin);
    RunPhase(FramePhase::StepPhysics);
    RunPhase(FramePhase::StepEnd);
    t.inFixedStep = false;
    ++steps;
  }
  L().stepsLastFrame = steps;

  SceneManager::RunStarts();
  SceneManager::RunUpdates();
  RunPhase(FramePhase::Routines);
  RunPhase(FramePhase::Tweens);
  SceneManager::RunLateUpdates();
  RunPhase(FramePhase::LateTweens);
  RunPhase(FramePhase::Render);
  RunPhase(FramePhase::EndOfFrame);
  SceneManager::EndOfFrame(t.delta);
}

void FrameLoop::Tick() {
  Time::State& t = Time::S();
  const double now = t.clock->Now();
  // lastTick is negative before the first Tick, which therefore counts as 0 seconds.
  const double delta = t.lastTick < 0.0 ? 0.0 : now - t.lastTick;
  t.lastTick = now;
  RunFrame(static_cast<float>(delta));
}

int FrameLoop::StepsLastFrame() { return L().stepsLastFrame; }

void FrameLoop::ResetAll() {
  SceneManager::Reset();
  Time::State& t = Time::S();
  // Saved across the assignment below, which would otherwise replace an injected clock with a new
  // SystemClock.
  auto clock = t.clock;
  t = Time::State{};
  t.clock = clock;
  t.startTime = clock->Now();
  L().stepsLastFrame = 0;
  for (auto& [token, hook] : L().resets) hook();
}

}  // namespace platform
