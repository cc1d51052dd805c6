#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/on_screen.h"
#include "characters/enemy.h"
#include "characters/hostage.h"
#include "core/user.h"
#include "core/user_input.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/ui/ui_script.h"
#include "progression/ui_boosters.h"
#include "progression/ui_chest.h"
#include "progression/ui_chest_room.h"
#include "stages/level.h"
#include "stages/stage.h"
#include "stages/stage_manager.h"
#include "ui/ui_manager.h"

namespace knifeline {
namespace {

using platform::Vec2;
using platform::Vec3;

// Layers of an enemy's head and torso, the parts worth aiming at.
constexpr int kHeadLayer = 19;
constexpr int kBodyLayer = 18;
// Arms and legs: aimed at only when nothing else can be hit safely.
constexpr int kLimbLayer = 20;
// The radius of the cast a tap makes into the stage.
constexpr float kTapCastRadius = 0.2f;
// How close the line of fire may pass to a hostage's outline, metres.
constexpr float kHostageClearance = 0.45f;
// When no enemy can be aimed at with that margin (one standing just behind a
// hostage), any part whose tap cast meets the enemy first, with this margin.
constexpr float kTightHostageClearance = 0.12f;
// Drones dodge and drift: the line of fire is kept clear of hostages this
// many times its length past a drone as well.
constexpr float kDroneMissReach = 3.0f;
// Pixels kept clear at the screen's edges.
constexpr float kEdge = 8.0f;
// Throws without a kill before the aim moves to the other part (a knife that
// glances off or passes a head is no reason to keep aiming there).
constexpr int kThrowsBeforeSwitch = 3;
// Seconds: between two throws, the reaction to a new sight, the look at an
// end-of-stage screen before a button is tapped.
constexpr float kTapGapMin = 0.25f, kTapGapMax = 0.4f;
constexpr float kReactMin = 0.3f, kReactMax = 0.55f;
constexpr float kReadMin = 0.6f, kReadMax = 1.0f;
// Seconds after a stage ends without any end-of-stage button in sight before
// the game scene is loaded again (a revive offer shows its decline after 3 s
// and closes itself after 7).
constexpr float kNoScreenWinSeconds = 3.0f;
constexpr float kNoScreenLoseSeconds = 8.0f;

platform::Camera* GameCamera(const User& user) {
  if (user.UIManager && user.UIManager->mainCamera) return user.UIManager->mainCamera.Get();
  return platform::Camera::main();
}

// The world box of what `object` and its children draw; none when nothing.
std::optional<platform::Bounds> DrawnBounds(const platform::SceneObject& object) {
  std::optional<platform::Bounds> all;
  for (const platform::RenderComponent* r : object.GetComponentsInChildren<platform::RenderComponent>()) {
    if (!r->enabled()) continue;
    if (all) all->Encapsulate(r->worldBounds());
    else all = r->worldBounds();
  }
  return all;
}

// True when the segment from `a` to `b` passes through `box` grown by `margin`.
bool SegmentNearBox(const Vec3& a, const Vec3& b, platform::Bounds box, float margin) {
  box.extents += Vec3(margin);
  const Vec3 d = b - a;
  float t0 = 0.0f, t1 = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = box.center[axis] - box.extents[axis], hi = box.center[axis] + box.extents[axis];
    if (std::abs(d[axis]) < 1e-6f) {
      if (a[axis] < lo || a[axis] > hi) return false;
      continue;
    }
    float ta = (lo - a[axis]) / d[axis], tb = (hi - a[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// The parts of `enemy` on `layer` that are active, in child order.
std::vector<platform::SceneObject*> PartsOnLayer(platform::SceneObject& enemy, int layer) {
  std::vector<platform::SceneObject*> parts;
  std::vector<platform::SceneObject*> stack{&enemy};
  while (!stack.empty()) {
    platform::SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->layer() == layer) parts.push_back(o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return parts;
}

}  // namespace

Autoplay::Autoplay(std::uint64_t seed, std::optional<int> stages) : random_(seed), limit_(stages) {
  if (limit_ && *limit_ <= 0) done_ = true;
}

void Autoplay::AfterFrame() {
  if (done_) return;
  User* user = User::instance;
  const double now = platform::Time::unscaledTime();
  if (!user || !user->isActiveAndEnabled()) return;
  if (user_.Get() != user) {  // a fresh game scene: back to its start screen
    user_ = *user;
    phase_ = Phase::WaitStart;
    nextTap_ = -1.0;
  }
  switch (phase_) {
    case Phase::WaitStart: WaitForStart(*user, now); break;
    case Phase::Running: Play(*user, now); break;
    case Phase::Ended: AfterStage(*user, now); break;
  }
}

void Autoplay::WaitForStart(User& user, double now) {
  if (user.gameIsRunning) {
    phase_ = Phase::Running;
    stageIndex_ = user.currentStage;
    stageName_ = user.stageManager && user.stageManager->currentStage
                     ? user.stageManager->currentStage->sceneObject().name()
                     : "?";
    runStart_ = now;
    hostages_.clear();
    for (Hostage* hostage : platform::SceneManager::FindAll<Hostage>(true)) hostages_.emplace_back(*hostage);
    sawTarget_ = false;
    nextTap_ = -1.0;
    return;
  }
  // On booster stages the booster screen comes up over the start menu: the
  // bot closes it, as a player in a hurry would.
  if (const auto* offer = user.UIManager ? dynamic_cast<const UIBoosters*>(user.UIManager->boostersModule.Get()) : nullptr;
      offer && offer->IsOpen()) {
    if (nextTap_ >= 0.0 && now >= nextTap_) TapButton("BoosterContinueButton");
    if (nextTap_ < 0.0 || now >= nextTap_) nextTap_ = now + 1.0;
    return;
  }
  if (!user.UIManager || !user.UIManager->StartScreenShown()) return;
  if (nextTap_ < 0.0) {
    nextTap_ = now + random_.Range(kReadMin, kReadMax);
    return;
  }
  if (now < nextTap_) return;
  // A rating prompt over the start screen is closed first, as a player would.
  if (platform::FindUiElementScreenCentre(kRateUsCloseButton)) {
    TapButton(kRateUsCloseButton);
    nextTap_ = now + random_.Range(kReadMin, kReadMax);
    return;
  }
  TapButton(kStartButton);
  nextTap_ = now + 1.0;  // pressed again if the run has not begun by then
}

void Autoplay::Play(User& user, double now) {
  if (!user.gameIsRunning) {
    const bool won = user.currentStage > stageIndex_;
    ++played_;
    platform::log::Info("autoplay: stage {} {} {} in {:.1f} s", stageIndex_ + 1, stageName_, won ? "win" : "lose",
                        now - runStart_);
    phase_ = Phase::Ended;
    endedAt_ = lastButtonSeen_ = now;
    nextTap_ = now + random_.Range(kReadMin, kReadMax);
    if (limit_ && played_ >= *limit_) done_ = true;
    return;
  }
  if (Level* level = Level::instance) {
    const int alive = static_cast<int>(level->allEnemies.size() + level->allDrones.size());
    if (alive != aliveAtLastLook_) throwsSinceKill_ = 0;
    aliveAtLastLook_ = alive;
  }
  // Waiting out a reaction or the gap between throws at a target in sight:
  // the next look is at the moment of the tap (looking costs a cast per
  // part on screen).
  if (sawTarget_ && now < nextTap_) return;
  hostageBoxesMeasured_ = false;
  casts_.clear();
  std::optional<Vec2> target = PickTarget(user, kHostageClearance);
  if (!target) target = PickTarget(user, kTightHostageClearance);
  if (!target) {
    sawTarget_ = false;
    return;
  }
  if (!sawTarget_) {  // a new sight: a moment to react
    sawTarget_ = true;
    nextTap_ = std::max(nextTap_, now + random_.Range(kReactMin, kReactMax));
  }
  if (now < nextTap_) return;
  platform::Input::InjectTap(target->x, target->y);
  ++throwsSinceKill_;
  nextTap_ = now + random_.Range(kTapGapMin, kTapGapMax);
}

void Autoplay::AfterStage(User& user, double now) {
  // The chest room after a win: a chest for each key, then the decline link;
  // a room still open long after the keys ran out is left by a reload.
  if (const UIChestRoom* room = user.UIManager ? user.UIManager->chestRoom.Get() : nullptr; room && room->IsOpen()) {
    if (room->collectedKeys > 0) lastButtonSeen_ = now;
    if (now - lastButtonSeen_ >= kNoScreenWinSeconds) {
      user.Restart();
      lastButtonSeen_ = now + 1e9;  // once per scene load
      return;
    }
    if (now < nextTap_) return;
    std::string chest;
    for (std::size_t i = 0; i < room->chests.size() && room->collectedKeys > 0 && chest.empty(); ++i)
      if (room->chests[i] && !room->chests[i]->isDone) chest = "Chest" + std::to_string(i);
    TapButton(chest.empty() ? kChestRoomDeclineButton : chest.c_str());
    nextTap_ = now + random_.Range(kReadMin, kReadMax);
    return;
  }
  const bool won = user.currentStage > stageIndex_;
  const char* buttons[] = {kReviveDeclineButton, won ? kContinueButton : kRetryButton};
  bool seen = false;
  for (const char* name : buttons) {
    if (!platform::FindUiElementScreenCentre(name)) continue;
    seen = true;
    lastButtonSeen_ = now;
    if (now >= nextTap_) {
      TapButton(name);
      nextTap_ = now + random_.Range(kReadMin, kReadMax);
    }
    break;
  }
  if (seen) return;
  // Nothing to press: reload the game scene as a finished stage does.
  const float wait = won ? kNoScreenWinSeconds : kNoScreenLoseSeconds;
  if (now - lastButtonSeen_ >= wait && now - endedAt_ >= wait) {
    user.Restart();
    endedAt_ = lastButtonSeen_ = now + 1e9;  // once per scene load
  }
}

bool Autoplay::TapButton(const char* name) {
  const std::optional<Vec2> at = platform::FindUiElementScreenCentre(name);
  if (!at) return false;
  platform::Input::InjectTap(at->x, at->y);
  return true;
}

const std::vector<platform::Bounds>& Autoplay::HostageBoxes() {
  if (hostageBoxesMeasured_) return hostageBoxes_;
  hostageBoxesMeasured_ = true;
  hostageBoxes_.clear();
  for (const platform::Ref<Hostage>& ref : hostages_) {
    const Hostage* hostage = ref.Get();
    if (!hostage || !hostage->sceneObject().activeInHierarchy()) continue;
    if (auto box = DrawnBounds(hostage->sceneObject())) hostageBoxes_.push_back(*box);
  }
  return hostageBoxes_;
}

bool Autoplay::TapMeets(platform::Camera& camera, Vec3 screen, const platform::SceneObject& owner, Vec3 aim,
                        platform::LayerMask mask) {
  for (const SeenCast& seen : casts_)
    if (seen.aim == aim && seen.owner == &owner) return seen.meets;
  const platform::Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0.0f});
  platform::RaycastHit hit;
  const bool meets =
      platform::Physics::SphereCast(ray.origin, kTapCastRadius, ray.direction, &hit, platform::Physics::kUnlimited,
                                    mask) &&
      hit.collider && hit.collider->sceneObject().transform().IsChildOf(owner.transform());
  casts_.push_back({aim, &owner, meets});
  return meets;
}

std::optional<Vec2> Autoplay::PickTarget(User& user, float clearance) {
  Level* level = Level::instance;
  platform::Camera* camera = GameCamera(user);
  if (!level || !camera) return std::nullopt;
  const Vec3 eye = camera->transform().position();
  const float width = static_cast<float>(camera->pixelWidth()), height = static_cast<float>(camera->pixelHeight());
  const platform::LayerMask mask = user.userInput ? user.userInput->inputLayerMask : platform::LayerMask::Everything();

  std::optional<Vec2> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  // Aims at `aim` on `owner` when it shows on screen, the tap's cast would
  // meet `owner` first and the line of fire keeps clear of every hostage,
  // `beyond` times its length past the aim too (a knife that misses a
  // moving target flies on).
  auto consider = [&](const platform::SceneObject& owner, Vec3 aim, float beyond) {
    const auto screen = ScreenPointOf(*camera, aim);
    if (!screen || screen->x < kEdge || screen->y < kEdge || screen->x > width - kEdge || screen->y > height - kEdge)
      return false;
    // The line of fire first: it costs a few box tests, the cast a physics query.
    const std::vector<platform::Bounds>& hostages = HostageBoxes();
    if (std::any_of(hostages.begin(), hostages.end(),
                    [&](const platform::Bounds& box) {
                      return SegmentNearBox(eye, aim + (aim - eye) * beyond, box, clearance);
                    }))
      return false;
    if (!TapMeets(*camera, *screen, owner, aim, mask)) return false;
    if (screen->z < bestDistance) {
      bestDistance = screen->z;
      best = Vec2(screen->x, screen->y);
    }
    return true;
  };
  for (const platform::Ref<Enemy>& ref : level->allEnemies) {
    Enemy* enemy = ref.Get();
    if (!enemy || enemy->dead || !enemy->sceneObject().activeInHierarchy()) continue;
    // The head first, the torso when the head is out of sight; the other
    // way round after a few throws in a row have brought nobody down.
    const bool headFirst = (throwsSinceKill_ / kThrowsBeforeSwitch) % 2 == 0;
    const bool tight = clearance < kHostageClearance;
    const std::array<int, 3> order = headFirst ? std::array{kHeadLayer, kBodyLayer, kLimbLayer}
                                               : std::array{kBodyLayer, kHeadLayer, kLimbLayer};
    for (int layer : std::span(order).first(tight ? 3 : 2)) {
      bool found = false;
      for (platform::SceneObject* part : PartsOnLayer(enemy->sceneObject(), layer)) {
        // After many throws without a kill, a spot off the part's middle.
        Vec3 aim = VisibleCentre(*part);
        if (throwsSinceKill_ >= 2 * kThrowsBeforeSwitch) aim += random_.InsideUnitSphere() * 0.12f;
        if ((found = consider(enemy->sceneObject(), aim, 0.0f))) break;
      }
      if (found) break;
    }
  }
  // The boss's drones in flight, at the middle of what they show.
  for (const platform::Ref<platform::SceneObject>& ref : level->allDrones) {
    platform::SceneObject* drone = ref.Get();
    if (drone && drone->activeInHierarchy()) consider(*drone, VisibleCentre(*drone), kDroneMissReach);
  }
  return best;
}

}  // namespace knifeline
