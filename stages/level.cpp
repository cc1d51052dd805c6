/*
 * Dresses a stage for the league being played, tracks its enemies and boards the hostages at its
 * end. Prepare picks the location and presets, collects the transport's points, counts the enemies
 * and then swaps a share of the characters; RelinkEnemies completes the swap at the frame's end.
 * CountEnemyKill and RemoveEnemyData are separate steps, one for progress and one for the enemy
 * list. MoveHostage sends the hostages walking one after another, each finished walk calls OnJump,
 * and the last jump sends the transport off.
 */
#include "stages/level.h"

#include <algorithm>
#include <cmath>

#include "boss/helycopter.h"
#include "characters/ai.h"
#include "characters/hostage.h"
#include "core/user.h"
#include "core/utilities.h"
#include "fighter/fighter.h"
#include "platform/animation/animator.h"
#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/render/material.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"
#include "progression/ui_leagues_progress.h"
#include "stages/scene_look.h"
#include "stages/stage_manager.h"
#include "stages/water_surface.h"
#include "stages/waypoint.h"
#include "ui/ui_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_popups.h"

using namespace platform;
using HyperCasual::Core::LocationType;
using HyperCasual::Core::Settings;

namespace {

/// The league the player is in, or -1 when the game scene has no league bar.
/// A stage chosen by name on the command line plays in its own pack's look,
/// so that a designer trying City_2 sees the city rather than the league.
int CurrentLeague() {
  const User* user = User::instance;
  if (!user) return -1;
  // A chosen stage whose pack id is negative falls through to the league bar.
  if (!StageManager::chosenStage.empty() && user->stageManager && user->stageManager->currentPackID >= 0)
    return user->stageManager->currentPackID;
  if (!user->UIManager || !user->UIManager->leaguesProgress) return -1;
  return user->UIManager->leaguesProgress->league;
}

// The static empty set lets callers hold the reference even when there is no User; its preset
// lists are then simply searched without a match.
const Settings& Tuning() {
  static const Settings empty;
  return User::instance ? User::instance->tuning() : empty;
}

/// The last entry of `presets` for `location`, as the designers list them.
template <typename Preset>
std::optional<Preset> LastPresetOf(const std::vector<Preset>& presets, LocationType location) {
  for (auto it = presets.rbegin(); it != presets.rend(); ++it)
    if (it->locationType == location) return *it;
  return std::nullopt;
}

std::string_view LocationName(LocationType location) {
  for (const EnumEntry& e : KnifelineEnumNames(&location).entries)
    if (e.value == static_cast<std::int64_t>(location)) return e.name;
  return "?";
}

// Destroy takes effect only at the end of the frame, so a character already swapped out can still
// be found. Without this filter it could be swapped or listed again.
template <typename T>
std::vector<T*> LivingInScene() {
  std::vector<T*> found = SceneManager::FindAll<T>();
  std::erase_if(found, [](T* t) { return t->IsBeingDestroyed(); });
  return found;
}

/// Puts a clone of `replacement` where `original`'s object stands, under the
/// same parent, and has the original destroyed at the end of the frame.
SceneObject* SwapFor(Component& original, const AssetRef<Template>& replacement) {
  // The placement is read before the original is given up, and the clone takes it over unchanged.
  Transform& placed = original.transform();
  const Vec3 position = placed.position();
  const Quat rotation = placed.rotation();
  Transform* parent = placed.parent();
  Destroy(&original.sceneObject());
  return Instantiate(replacement, position, rotation, parent);
}

void ListChildren(const Ref<SceneObject>& parent, std::vector<Ref<SceneObject>>& out) {
  // Cleared before the null check, so a missing parent gives an empty list and a repeated Prepare
  // does not add the points twice.
  out.clear();
  if (!parent) return;
  const Transform& t = parent->transform();
  for (int i = 0; i < t.childCount(); ++i) out.emplace_back(t.GetChild(i).sceneObject());
}

}  // namespace

void Level::Reflect(FieldVisitor& v) {
  Field(v, "isBossStage", isBossStage);
  Field(v, "locationType", locationType);
  Field(v, "percentEnemyChange", percentEnemyChange);
  Field(v, "percentBigEnemyChange", percentBigEnemyChange);
  Field(v, "percentHostageChange", percentHostageChange);
}

void Level::OnCreate() { Prepare(); }

// KillAll takes no owner, so it is not limited to the hostage walks and jumps started here.
void Level::OnDisable() { Tweens::KillAll(); }

void Level::OnDestroy() {
  // Another level may already have put itself into instance; its pointer must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

// The order matters: the location type selects the presets, and the enemies are listed and counted
// before any swap. The total stays valid afterwards because a swap replaces one enemy with one
// clone.
void Level::Prepare() {
  instance = this;
  const Settings& tuning = Tuning();
  const int league = CurrentLeague();
  // With no league (-1), or one past Volcano, the location type read from the stage's data stays.
  if (league >= 0 && league <= static_cast<int>(LocationType::Volcano)) locationType = static_cast<LocationType>(league);
  enemyPreset = LastPresetOf(tuning.enemyPresets, locationType);
  hostagePreset = LastPresetOf(tuning.hostagePreset, locationType);

  // The transport stands in the stage; the whole scene is searched only
  // when the stage holds none.
  const Helycopter* transport = GetComponentInChildren<Helycopter>();
  if (!transport) transport = SceneManager::FindFirst<Helycopter>();
  ListChildren(transport ? transport->parentTpPoints : Ref<SceneObject>(), hostagePoints);
  ListChildren(transport ? transport->parentHsPoints : Ref<SceneObject>(), hostageChekPoints);

  ListEnemies();
  totalEnemiesCount = static_cast<int>(allEnemies.size());

  ChangeBackground(league);
  // League 0 keeps the characters the stage was built with, unless the debug switch asks for a
  // swap.
  if (league > 0 || tuning.debugImposter) ReplaceCharacters(tuning);
}

// Leagues 0 and -1 leave the scene as built. From 1 up, p indexes the styles directly but kLooks
// from p - 1: league 3 takes styles[3] and kLooks[2], which hides the water and switches on
// background 3.
void Level::ChangeBackground(int p) {
  if (p <= 0) return;
  const Settings& tuning = Tuning();
  if (p >= static_cast<int>(tuning.styles.size())) {
    log::Error("Stage look {} does not exist: the tuning asset has {} styles", p, tuning.styles.size());
    return;
  }
  const Settings::StageStyle& style = tuning.styles[static_cast<std::size_t>(p)];
  ApplySceneLook(style.fogColor, style.fogDensity, style.skyBox);

  // By look: whether the water shows (and in which material), and which of
  // the catalogue's background sceneries is switched on.
  struct Look {
    bool hideWater;
    bool waterMaterial;
    int background;
  };
  static constexpr Look kLooks[] = {{true, false, 0}, {false, true, 1}, {true, false, 3}, {false, true, 2}};
  // A style beyond the table still gets its fog and sky; only water and scenery stay as they are.
  if (p > static_cast<int>(std::size(kLooks))) return;
  const Look& look = kLooks[p - 1];
  if (WaterSurface* water = SceneManager::FindFirst<WaterSurface>(true)) {
    if (look.hideWater) water->sceneObject().SetActive(false);
    if (look.waterMaterial) water->SetMaterial(style.waterMaterial);
  }
  const StageManager* stages = User::instance ? User::instance->stageManager.Get() : nullptr;
  if (stages && look.background < static_cast<int>(stages->backgrounds.size())) {
    if (SceneObject* scenery = stages->backgrounds[static_cast<std::size_t>(look.background)].Get())
      scenery->SetActive(true);
  }
}

void Level::ReplaceCharacters(const Settings& tuning) {
  // The debug switch changes the enemies only; hostages keep the preset of the real location.
  if (tuning.debugImposter) enemyPreset = LastPresetOf(tuning.enemyPresets, LocationType::Moon);
  if (enemyPreset) {
    ReplaceEnemies(Enemy::EnemyType::classic, percentEnemyChange, enemyPreset->standartEnemies);
    ReplaceEnemies(Enemy::EnemyType::big, percentBigEnemyChange, enemyPreset->bigEnemies);
  } else if (!allEnemies.empty()) {
    log::Error("No enemy preset for location {}: the stage keeps its enemies",
               LocationName(locationType));
  }
  ReplaceHostages();
  // The clones are not yet in allEnemies at this point, so the lists are rebuilt by the routine.
  StartRoutine(*this, RelinkEnemies());
}

// Swaps a random share of one enemy kind, divided among the templates. With 10 enemies, 3
// templates and share 0.7, n is 7 and c is 2: the groups are 0-1, 2-3 and 4-5, and the seventh
// enemy keeps its own look. With share 1, n is 10 and c is 3: the last group runs from 6 to 9 and
// nobody is left over.
void Level::ReplaceEnemies(Enemy::EnemyType kind, float share, const std::vector<AssetRef<Template>>& templates) {
  std::vector<Enemy*> enemies = LivingInScene<Enemy>();
  std::erase_if(enemies, [kind](Enemy* e) { return e->enemyType != kind; });
  Utilities::Shuffle(enemies);
  const int n = RoundToEven(share * static_cast<float>(enemies.size()));
  const int k = static_cast<int>(templates.size());
  if (n <= 0 || k == 0) return;
  // Consecutive groups of c, one per template; with the whole kind swapped
  // the rounding's leftovers join the last group.
  const int c = std::max(1, RoundToEven(static_cast<float>(n) / static_cast<float>(k)));
  // With more templates than enemies to swap, c is 1 and the later templates get an empty range,
  // which is skipped.
  for (int t = 0; t < k; ++t) {
    const int from = t * c;
    const int to = (t == k - 1 && share == 1.0f) ? n : std::min((t + 1) * c, n);
    if (from >= to) continue;
    const AssetRef<Template>& replacement = templates[static_cast<std::size_t>(t)];
    if (!replacement) {
      log::Error("Enemy template {} of the location's preset is missing: {} enemies keep theirs", t, to - from);
      continue;
    }
    for (int i = from; i < to; ++i) {
      Enemy& enemy = *enemies[static_cast<std::size_t>(i)];
      // The stage's settings for this enemy are saved before the swap, since the clone arrives
      // with its template's values.
      const AI* ai = enemy.GetComponent<AI>();
      const bool hasAi = ai != nullptr;
      const bool isStatic = ai && ai->isStatic;
      const float distance = ai ? ai->distanceFindPlayer : 0.0f;
      SceneObject* clone = SwapFor(enemy, replacement);
      AI* cloneAi = clone ? clone->GetComponent<AI>() : nullptr;
      if (!cloneAi || !hasAi) continue;
      // Only true is carried over, so a template that is static by itself stays static.
      if (isStatic) cloneAi->isStatic = true;
      cloneAi->distanceFindPlayer = distance;
    }
  }
}

void Level::ReplaceHostages() {
  std::vector<Hostage*> found = LivingInScene<Hostage>();
  Utilities::Shuffle(found);
  const int n = RoundToEven(percentHostageChange * static_cast<float>(found.size()));
  if (n <= 0) return;
  if (!hostagePreset) {
    log::Error("No hostage preset for location {}: the stage keeps its hostages",
               LocationName(locationType));
    return;
  }
  // The second bound keeps the index inside the list should the share exceed 1.
  for (int i = 0; i < n && i < static_cast<int>(found.size()); ++i) {
    Hostage& hostage = *found[static_cast<std::size_t>(i)];
    const bool male = hostage.typeHostage == Hostage::TypeHostage::Male;
    const AssetRef<Template>& replacement = male ? hostagePreset->maleHostage : hostagePreset->femaleHostage;
    if (!replacement) {
      log::Error("The location's {} hostage template is missing: a hostage keeps its own", male ? "male" : "female");
      continue;
    }
    const float radius = hostage.radius;
    SceneObject* clone = SwapFor(hostage, replacement);
    if (Hostage* made = clone ? clone->GetComponent<Hostage>() : nullptr) made->radius = radius;
  }
}

// Waits for the frame's end, when the originals are due to go, so that waypoints choose among the
// clones. The fighter's target is dropped because it may be an enemy that was swapped out.
Routine Level::RelinkEnemies() {
  co_await EndOfFrame();
  for (Waypoint* waypoint : SceneManager::FindAll<Waypoint>()) waypoint->AssignClosestEnemies();
  ListEnemies();
  if (Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr) fighter->target = nullptr;
}

void Level::ListEnemies() {
  allEnemies.clear();
  for (Enemy* enemy : LivingInScene<Enemy>()) allEnemies.emplace_back(enemy);
}

void Level::StopEveryone(bool state) {
  for (Player* player : SceneManager::FindAll<Player>()) player->SetPause(state);
}

void Level::CountEnemyKill() {
  countKillEnemy += 1;
  // The third kill out of 12 gives 0.25. The divisor is the count taken in Prepare, not the
  // shrinking allEnemies list.
  currentLevelProgress = static_cast<float>(countKillEnemy) / static_cast<float>(totalEnemiesCount);
  if (User::instance && User::instance->UIManager && User::instance->UIManager->gameModule)
    User::instance->UIManager->gameModule->UpdateSlider(currentLevelProgress);
  if (UIPopups* popups = UIPopups::Get()) popups->CountPoints();
}

// Counts no kill; it only makes the list and the fighter forget this enemy.
void Level::RemoveEnemyData(Enemy& enemy) {
  std::erase_if(allEnemies, [&enemy](const Ref<Enemy>& e) { return e == &enemy; });
  Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  if (fighter && fighter->target == Fighter::TargetOf(enemy)) fighter->target = nullptr;
}

// Boards the hostages one at a time, kBoardingInterval apart. The start point alternates between
// the first two entries of hostagePoints as numPoints flips between 0 and 1; a missing point
// leaves the hostage where it stands.
Routine Level::MoveHostage() {
  if (hostages.empty()) {
    // Nobody to board: the transport leaves without waiting for a jump.
    TransportFly();
    co_return;
  }
  for (std::size_t i = 0; i < hostages.size(); ++i) {
    SceneObject* hostage = hostages[i].Get();
    if (hostage) {
      Transform& walker = hostage->transform();
      const std::size_t point = static_cast<std::size_t>(std::max(numPoints, 0));
      if (point < hostagePoints.size() && hostagePoints[point])
        walker.SetPosition(hostagePoints[point]->transform().position());
      if (Hostage* h = hostage->GetComponent<Hostage>()) h->OnFinish();
      if (!hostageChekPoints.empty() && hostageChekPoints[0]) {
        const Vec3 target = hostageChekPoints[0]->transform().position();
        walker.LookAt(target);
        // The walk can outlast the level, so the callback holds a Ref and checks it before calling
        // OnJump.
        Ref<Level> self(this);
        Tweens::Move(walker, target, kWalkSeconds).SetEase(Ease::Linear).OnComplete([self] {
          if (self) self->OnJump();
        });
      }
    }
    numPoints = numPoints <= 0 ? 1 : 0;
    co_await Wait(kBoardingInterval);
  }
}

// Does not learn who arrived: num counts arrivals and is used as the index into hostages. This
// fits because walks start in list order and all last kWalkSeconds, so changing either would make
// the wrong hostage jump.
void Level::OnJump() {
  if (num < 0 || num >= static_cast<int>(hostages.size())) return;
  if (SceneObject* hostage = hostages[static_cast<std::size_t>(num)].Get()) {
    if (Hostage* h = hostage->GetComponent<Hostage>(); h && h->anim) h->anim->SetTrigger("Jump");
    if (hostageChekPoints.size() > 1 && hostageChekPoints[1]) {
      Transform& jumper = hostage->transform();
      const Vec3 target = hostageChekPoints[1]->transform().position();
      Vec3 facing = target - jumper.position();
      // Dropping the height keeps the hostage upright while turning. The length check covers a
      // target straight above or below, where normalizing a zero vector would give no valid
      // direction.
      facing.y = 0.0f;
      if (glm::length(facing) > 0.0f) jumper.SetRotation(LookRotation(glm::normalize(facing)));
      Tweens::Jump(jumper, target, kJumpPower, 1, kJumpSeconds).SetEase(Ease::Linear).SetDelay(kJumpDelay);
    }
    // The delayed destroy leaves time for the jump to be seen.
    Destroy(hostage, kBoardedSeconds);
  }
  num += 1;
  // Runs as soon as the last jump has been set up, without waiting for it to land.
  if (num >= static_cast<int>(hostages.size())) TransportFly();
}

void Level::TransportFly() {
  if (Helycopter* transport = Helycopter::instance) transport->OnFly();
}
