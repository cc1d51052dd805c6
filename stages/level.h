// Level: the component on the root of every stage template. It prepares the
// cloned stage for play and keeps the stage's running tallies.
//
// When created it takes the current league as the stage's location: the
// location's enemy and hostage templates, its look (fog, sky, water and
// background scenery) and, in every league after the first, a share of the
// designer's enemies and hostages swapped for the location's own templates
// at the same places, keeping their behaviour settings. It finds the
// transport's boarding points, lists the living enemies (the Fighter's
// targets), counts kills into the stage progress, pauses and releases every
// character at once, and at the finish walks the rescued hostages into the
// transport, whose take-off wins the stage.
// A missing preset, template or stage look is logged and that swap or look
// is skipped; a stage with no rescued hostage takes off at once.
// Does not: place characters, decide when the stage ends, or reset itself
// (the game scene is loaded again for every run).
#pragma once

#include <optional>
#include <vector>

#include "characters/enemy.h"
#include "core/settings.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class Level : public platform::Component {
 public:
  using LocationType = HyperCasual::Core::LocationType;
  using Settings = HyperCasual::Core::Settings;

  // Tuning values, set in the stage.
  bool isBossStage = false;
  /// The stage's location; the league number 0–4 replaces it.
  LocationType locationType = LocationType::Classic;
  /// Shares (0–1) of the ordinary enemies, big enemies and hostages swapped.
  float percentEnemyChange = 0.6f;
  float percentBigEnemyChange = 0.5f;
  float percentHostageChange = 0.5f;

  // State.
  static inline Level* instance = nullptr;
  /// The location's templates; none when the tuning asset has no preset.
  std::optional<Settings::EnemyPreset> enemyPreset;
  std::optional<Settings::HostagePreset> hostagePreset;
  /// Boarding points of the transport, in child order.
  std::vector<platform::Ref<platform::SceneObject>> hostagePoints;
  /// The hostages' points at the transport: [0] walk to, [1] jump to.
  std::vector<platform::Ref<platform::SceneObject>> hostageChekPoints;
  /// The hostages rescued so far, in the order of rescue.
  std::vector<platform::Ref<platform::SceneObject>> hostages;
  /// Enemies in the stage when it was created.
  int totalEnemiesCount = 0;
  int countKillEnemy = 0;
  /// The living enemies.
  std::vector<platform::Ref<Enemy>> allEnemies;
  /// The boss's drones in flight.
  std::vector<platform::Ref<platform::SceneObject>> allDrones;
  /// countKillEnemy ÷ totalEnemiesCount.
  float currentLevelProgress = 0.0f;
  /// Next rescued hostage to jump into the transport.
  int num = 0;
  /// Boarding point (0 or 1) of the next rescued hostage.
  int numPoints = 0;

  /// Seconds a hostage walks to the transport, and between two hostages.
  static constexpr float kWalkSeconds = 2.0f;
  static constexpr float kBoardingInterval = 0.5f;
  /// The boarding jump: height (metres), seconds, start delay, and the
  /// seconds after which the hostage is gone.
  static constexpr float kJumpPower = 0.7f;
  static constexpr float kJumpSeconds = 0.7f;
  static constexpr float kJumpDelay = 0.01f;
  static constexpr float kBoardedSeconds = 1.1f;

  std::string_view TypeName() const override { return "Level"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Pauses (true) or releases (false) every character.
  void StopEveryone(bool state);
  /// One more enemy dead: the progress and the in-run slider follow.
  void CountEnemyKill();
  /// Drops a dying enemy from the living ones.
  void RemoveEnemyData(Enemy& enemy);
  /// Walks the rescued hostages to the transport (started at the finish).
  platform::Routine MoveHostage();
  /// The next hostage that reached the transport jumps in; the last one
  /// sends the transport off.
  void OnJump();
  /// Applies stage look `backgroundPreset` (0 keeps the stage as built).
  void ChangeBackground(int backgroundPreset);

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Prepare();
  /// allEnemies := every enemy in the scene that is not on its way out.
  void ListEnemies();
  void ReplaceCharacters(const Settings& tuning);
  void ReplaceEnemies(Enemy::EnemyType kind, float share, const std::vector<platform::AssetRef<platform::Template>>& templates);
  void ReplaceHostages();
  /// After the frame, when the swapped characters are gone: the waypoints
  /// and the enemy list are built anew.
  platform::Routine RelinkEnemies();
  /// The take-off that ends a won stage.
  static void TransportFly();
};
