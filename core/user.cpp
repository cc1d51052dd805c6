/*
 * Controls a run of the game from scene load to its end and holds the player's balances and
 * progress in memory. InitGame restores them from the preference store and then sets up the other
 * managers; RunGame opens a run, and Finish or Fail closes it. gameIsRunning guards those endings
 * and the revive offer, so a second ending is ignored while no run is active. Changes reach the
 * store in SaveData, called when a run ends, on Restart, on pause and on quit; since Restart
 * reloads the scene, the store is also what carries progress over to the next User.
 */
#include "core/user.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "boss/drone.h"
#include "characters/enemy.h"
#include "characters/hostage.h"
#include "core/persistent_keys.h"
#include "core/user_input.h"
#include "core/utilities.h"
#include "fighter/fighter.h"
#include "fighter/follow.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "progression/boosters_manager.h"
#include "progression/ui_counter_manager.h"
#include "progression/ui_leagues_progress.h"
#include "progression/ui_shop.h"
#include "services/ad_manager.h"
#include "stages/level.h"
#include "stages/stage_manager.h"
#include "ui/ui_finish.h"
#include "ui/ui_game.h"
#include "ui/ui_manager.h"
#include "ui/ui_revive.h"

using namespace platform;
using HyperCasual::Core::Settings;

void User::Reflect(FieldVisitor& v) {
  Field(v, "settings", settings);
  Field(v, "UIManager", UIManager);
  Field(v, "stageManager", stageManager);
  Field(v, "boostersManager", boostersManager);
  Field(v, "userInput", userInput);
  Field(v, "fighter", fighter);
  Field(v, "player", player);
}

// Falls back to default tuning when no settings are loaded, so callers can read a value without a
// null test; cameraRotationSmooth is then 0, for example.
const Settings& User::tuning() const {
  static const Settings empty;
  return settings ? *settings : empty;
}

void User::OnCreate() {
  InitGame();
  if (UIManager && UIManager->userCamera) UIManager->userCamera->rotationSmoothDamp = tuning().cameraRotationSmooth;
}

void User::OnDestroy() {
  // Another User may already have put itself here in InitGame, and its pointer must survive this
  // one's end.
  if (instance == this) instance = nullptr;
}

void User::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveData();
  SaveTimestamp();
}

void User::OnApplicationQuit() {
  SaveData();
  SaveTimestamp();
}

// Picks the half of the catalogue that stage s of n falls in, or nothing once s is past the end.
// With n = 18, s = 8 gives ceil(9 / 9) - 1 = 0 and so (0, 9), while s = 9 gives ceil(10 / 9) - 1 =
// 1 and so (9, 18). The two ranges are constants: n moves the point where the halves meet, not the
// bounds returned.
std::optional<IVec2> User::StageRange(int s, int n) {
  if (s >= n || n <= 0) return std::nullopt;
  // Single precision, as the catalogue's halves have always been worked out.
  const float halves = std::ceil(static_cast<float>(s + 1) / (static_cast<float>(n) * 0.5f)) - 1.0f;
  float wrapped = std::fmod(halves, 2.0f);
  if (wrapped < 0.0f) wrapped += 2.0f;
  const int half = static_cast<int>(wrapped);
  return half == 1 ? IVec2(9, 18) : IVec2(0, 9);
}

void User::InitGame() {
  instance = this;
  // A scene load starts at normal speed, whatever slow motion the last one
  // left behind.
  Slowmotion(1.0f, 0.0f, false, 0.0f);
  Time::SetTargetFrameRate(60);
  Tweens::SetCapacity(1500, 300);
  if (fighter) fighter->InitializeFighter();
  // The rating prompt starts here once it is part of the scene.
  if (boostersManager) boostersManager->PreloadBoostersTimers();
  // The balances and currentStage are read here, so this has to precede the money texts, the
  // leagues and the stage manager, which use them below.
  LoadData();
  if (UIManager && UIManager->shop) UIManager->shop->PreloadAllCategories();
  if (boostersManager) {
    boostersManager->Initialize();
    if (boostersManager->counters) boostersManager->counters->InitializeTimer();
  }
  if (UIManager) {
    UIManager->UpdateMoneyText(false, false, -1, 1.0f);
    UIManager->UpdateMoneyText(false, true, -1, 1.0f);
  }
  int league = 0;
  if (UIManager && UIManager->leaguesProgress) {
    UIManager->leaguesProgress->InitializeUI(currentStage);
    league = UIManager->leaguesProgress->league;
  }
  if (stageManager) {
    const int all = stageManager->allStagesCount();
    stageManager->Initialize(currentStage, league, all, StageRange(currentStage, all));
  }
  if (UIManager) UIManager->FadeOnStart();
}

std::string User::LevelName() const {
  std::string pack;
  if (stageManager && stageManager->currentPackID >= 0 &&
      stageManager->currentPackID < static_cast<int>(stageManager->stagesPacks.size()))
    pack = stageManager->stagesPacks[static_cast<std::size_t>(stageManager->currentPackID)].name;
  // tolower is undefined for negative char values, hence the unsigned char. Stage number 12 in a
  // pack named "City" gives "stage_12_city"; with no valid pack the name ends in the underscore.
  std::transform(pack.begin(), pack.end(), pack.begin(), [](unsigned char c) { return std::tolower(c); });
  return "stage_" + std::to_string(StageNumber()) + "_" + pack;
}

int User::StageNumber() const { return stageManager ? stageManager->currentStageData.stageNumber : 0; }

// currentStage counts from 0, so with 20 stages 19 is the last one in the catalogue and 20 is the
// first reported as random.
bool User::LevelRandom() const { return stageManager && currentStage >= stageManager->allStagesCount(); }

void User::RunGame() {
  // One run per scene load: a second press of the start control while the
  // menu fades out must not start (and count) the run again.
  if (runStarted_) return;
  runStarted_ = true;
  if (UIManager) {
    UIManager->HideStartMenu();
    if (UIManager->gameModule && UIManager->gameModule->sliderGroup)
      UiTweens::FadeTo(*UIManager->gameModule->sliderGroup, 1.0f, 0.35f);
  }
  gameIsRunning = true;
  Haptics::Medium();
  ++totalLevelsStarted;
  runGameTimeStamp = static_cast<float>(Time::unscaledTime());
  ADManager::SendEvent_LevelStart(StageNumber(), LevelName(), totalLevelsStarted, "default", 1, LevelRandom(),
                                  "normal");
  onGameRunned.Invoke();
}

// Must run before currentStage moves on, because LevelRandom reads it: with 20 stages, a win on
// stage 19 reported after the step would count as random. The time comes from the unscaled clock,
// so slow motion does not shorten it.
void User::SendLevelFinish(const std::string& result, int progress) {
  const int time = RoundToEven(static_cast<float>(Time::unscaledTime()) - runGameTimeStamp);
  // Revives used in this run, as the revive screen counts them.
  const int continueCount = UIManager && UIManager->reviveScreen ? UIManager->reviveScreen->revivesCount : 0;
  ADManager::SendEvent_LevelFinish(StageNumber(), LevelName(), totalLevelsStarted, "default", 1, LevelRandom(),
                                   "normal", result, progress, time, continueCount);
}

void User::Finish(bool showUI) {
  if (!gameIsRunning) return;
  SaveData();  // the counter is saved before it moves on
  Haptics::Medium();
  gameIsRunning = false;
  UICounterManager::countersEnabled = false;
  SendLevelFinish("win", 100);
  ++currentStage;
  StageManager::savedLastLevelPassed = -1;
  ++temporalGameFinishedCount;
  if (showUI && UIManager && UIManager->finishModule) UIManager->finishModule->FinishMenu();
  onGameFinished.Invoke();
}

void User::Fail(bool show_ui_instant) {
  if (!gameIsRunning) return;
  SaveData();
  gameIsRunning = false;
  UICounterManager::countersEnabled = false;
  Haptics::Heavy();
  if (UIManager && UIManager->finishModule) UIManager->finishModule->FailMenu(show_ui_instant);
  // The progress is a fraction, sent as a percentage: 0.5 becomes 50, and without a level 0 is
  // sent. currentStage is left alone, unlike in Finish.
  SendLevelFinish("lose", Level::instance ? RoundToEven(Level::instance->currentLevelProgress * 100.0f) : 0);
  onGameFailed.Invoke();
}

// gameIsRunning stays true while the offer is open, so that a Fail after a refusal still passes
// its own guard.
void User::ShowRevive(std::function<void()> onReviveFailed) {
  UIReviveScreen* screen = UIManager ? UIManager->reviveScreen.Get() : nullptr;
  // Only a running stage can be continued, and one offer at a time: a second
  // offer's auto-close would fail the stage during the first one's video.
  if (!gameIsRunning || (screen && screen->IsOpen())) return;
  Haptics::Heavy();
  if (Level::instance) Level::instance->StopEveryone(true);
  onRevive.Invoke();
  if (!screen) {
    // Without a revive screen no revive is possible: the run is lost, as the
    // screen itself would decide.
    Slowmotion(1.0f, 0.0f, false, 0.0f);
    Fail(false);
    if (onReviveFailed) onReviveFailed();
    return;
  }
  screen->onReviveFailed = std::move(onReviveFailed);
  screen->ShowReviveScreen();
}

namespace {

/// Within this many units of the Fighter a revive clears enemies and drones.
constexpr float kReviveClearRadius = 10.0f;

/// Behind the revive's black fade: hostages back on their feet, and nothing
/// left near the Fighter that would kill it again at once.
void ClearAroundRevived(const Player* player) {
  for (Hostage* hostage : SceneManager::FindAll<Hostage>()) hostage->Revive();
  if (!player) return;
  const Vec3 at = player->transform().position();
  // Distance is taken from the pelvis, not the root, because an enemy's root stays behind when its
  // ragdoll is knocked away.
  for (Enemy* enemy : SceneManager::FindAll<Enemy>())
    if (!enemy->dead && enemy->pelvis && glm::distance(enemy->pelvis->position(), at) < kReviveClearRadius)
      enemy->TakeDamage(0.0f, true, false);
  Drone::DestroyNear(kReviveClearRadius);
}

}  // namespace

void User::Revive() {
  Slowmotion(1.0f, 0.0f, false, 0.0f);
  Image* fade = UIManager ? UIManager->cameraBlackFade.Get() : nullptr;
  if (!fade) {
    ClearAroundRevived(player.Get());
    if (Level::instance) Level::instance->StopEveryone(false);
    gameIsRunning = true;
    return;
  }
  // Both fades are started now. The screen is black after 0.35 s, when the surroundings are
  // cleared; the second fade waits 0.9 s and ends at 1.25 s, and only then do the characters move
  // and the run count as active. The callbacks hold a Ref because the User may be gone by then.
  UiTweens::FadeTo(*fade, 1.0f, 0.35f).OnComplete([self = Ref<User>(this)] {
    if (self) ClearAroundRevived(self->player.Get());
  });
  UiTweens::FadeTo(*fade, 0.0f, 0.35f).SetDelay(0.9f).OnComplete([self = Ref<User>(this)] {
    if (!self) return;
    // The characters stopped for the offer move again.
    if (Level::instance) Level::instance->StopEveryone(false);
    self->gameIsRunning = true;
  });
}

void User::Restart() {
  // Tweens go first, without running to their ends, so none keeps working on objects of the scene
  // being replaced.
  Tweens::KillAll(false);
  SaveData();
  SceneManager::LoadScene(1);
}

// Moves the time scale to endValue, at once when duration is 0, otherwise over duration seconds
// after delay. A call replaces the tween still running from an earlier one.
void User::Slowmotion(float endValue, float duration, bool pingpong, float delay) {
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
  if (SlowmotionTween.IsActive()) SlowmotionTween.Kill(true);  // jumps to its end, runs its callback
  SlowmotionTween = TweenHandle();
  if (duration == 0.0f) {
    Time::SetTimeScale(endValue);
    return;
  }
  Time::SetFixedDeltaTime(0.01f);
  auto tween = Tweens::To([] { return Time::timeScale(); }, [](float s) { Time::SetTimeScale(s); }, endValue,
                          duration)
                   .SetDelay(delay)
                   .SetUpdate(true);
  if (pingpong) {
    tween.SetEase(tuning().SlowMotionCurve).OnComplete([] { Time::SetFixedDeltaTime(0.02f); });
  } else {
    // A slow motion that ends below normal speed keeps the finer physics step: an end value of 0.2
    // leaves it at 0.01 until a later call resets it.
    tween.SetEase(Ease::Linear).OnComplete([endValue] {
      if (endValue == 1.0f) Time::SetFixedDeltaTime(0.02f);
    });
  }
  SlowmotionTween = tween;
}

void User::RefreshMoney(bool counter, bool ruby, float counterTime) {
  if (UIManager) UIManager->UpdateMoneyText(counter, ruby, -1, counterTime);
}

void User::AddCoins(int addCoins) {
  // Only the total grows; unlike AddMoneys, this leaves currentStageMoneys alone.
  moneys += addCoins;
  Haptics::Medium();
  // The coin pickup popup shows here once the popups are part of the scene.
  RefreshMoney(false, false, 0.0f);
}

void User::AddRuby(int ruby, bool popup) {
  secondoryMoneys += ruby;
  currentStageSecondoryMoneys += ruby;
  Haptics::Light();
  (void)popup;  // the ruby counter popup shows here once the popups are part of the scene
}

void User::TakeCoins(int coins, float counterTime) {
  moneys -= coins;
  RefreshMoney(true, false, counterTime);
}

void User::TakeRubies(int rubies) {
  secondoryMoneys -= rubies;
  RefreshMoney(true, true, 1.0f);
}

int User::GetMoneys(bool sessionMoneys, MoneyType type) {
  switch (type) {
    case MoneyType::MainCurrency: return sessionMoneys ? currentStageMoneys : moneys;
    case MoneyType::SecondoryCurrency: return sessionMoneys ? currentStageSecondoryMoneys : secondoryMoneys;
  }
  return 0;
}

void User::AddMoneys(int value, MoneyType type, float animateTime) {
  switch (type) {
    case MoneyType::MainCurrency:
      moneys += value;
      currentStageMoneys += value;
      break;
    case MoneyType::SecondoryCurrency:
      secondoryMoneys += value;
      currentStageSecondoryMoneys += value;
      break;
  }
  Haptics::Light();
  if (animateTime > 0.0f) RefreshMoney(true, false, animateTime);
}

// The stage's own tally drops as well and may go below zero: 20 earned and 50 spent in one stage
// leaves -30.
void User::RemoveMoneys(int value, MoneyType type, float animateTime) {
  switch (type) {
    case MoneyType::MainCurrency:
      moneys -= value;
      currentStageMoneys -= value;
      break;
    case MoneyType::SecondoryCurrency:
      secondoryMoneys -= value;
      currentStageSecondoryMoneys -= value;
      break;
  }
  Haptics::Light();
  if (animateTime > 0.0f) RefreshMoney(true, false, animateTime);
}

void User::SaveData() {
  using namespace PersistentKeys;
  // Raised first, so what listeners write to the store is covered by the Flush at the end.
  onApplicationSaved.Invoke();
  Prefs::SetInt(kKnife, knife);
  Prefs::SetInt(kMoneys, moneys);
  Prefs::SetInt(kSecondoryMoneys, secondoryMoneys);
  Prefs::SetInt(kKeys, collectedKeys);
  Prefs::SetInt(kStage, currentStage);
  Prefs::SetString(kNickname, nickname);
  Prefs::SetInt(kLastLevelNumber, StageManager::savedLastLevelPassed);
  Prefs::SetInt(kTotalLevelsStarted, totalLevelsStarted);
  Prefs::Flush();
}

namespace {

// A stored count, clamped into [lowest, highest].
int ReadCount(const char* key, int fallback, int lowest, int highest) {
  // A damaged value is corrected rather than refused: a stored stage of -5 comes back as 0 with an
  // error in the log. The store keeps the bad number until the next SaveData.
  const int stored = Prefs::GetInt(key, fallback);
  const int value = std::clamp(stored, lowest, highest);
  if (value != stored)
    log::Error("Stored \"{}\" {} is out of range {} to {}; using {}", key, stored, lowest, highest, value);
  return value;
}

}  // namespace

void User::LoadData() {
  using namespace PersistentKeys;
  // Listeners are called before the fields are read, so they still see the values from before the
  // load.
  onApplicationLoaded.Invoke();
  knife = Prefs::GetInt(kKnife, 0);
  moneys = ReadCount(kMoneys, kMoneysDefault, 0, kMaxAmount);
  secondoryMoneys = ReadCount(kSecondoryMoneys, 0, 0, kMaxAmount);
  collectedKeys = ReadCount(kKeys, 0, 0, kMaxAmount);
  currentStage = ReadCount(kStage, 0, 0, kMaxStage);
  nickname = Prefs::GetString(kNickname, kNicknameDefault);
  // The lower bound is -1 here, the value Finish writes, where the other counts stop at 0.
  StageManager::savedLastLevelPassed = ReadCount(kLastLevelNumber, kLastLevelNumberDefault, -1, kMaxStage);
  totalLevelsStarted = ReadCount(kTotalLevelsStarted, 0, 0, kMaxAmount);
}

void User::SaveTimestamp() {
  Prefs::SetString(PersistentKeys::kPreviousTime, Utilities::FormatTimestamp(Utilities::GetTimestamp()));
  // Written after the save's flush; flushed here so a quit does not lose it.
  Prefs::Flush();
}
