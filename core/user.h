// User: the controller of one play-through of one stage in the game scene.
//
// When the game scene is created it starts the other managers in a fixed
// order, loads the stored progress, has the catalogue clone the stage and
// waits on the start screen. It carries the run through its states (start
// screen → running ↔ revive offer → won or lost), owns the balances and the
// stage counter, announces start, win and loss through events and analytics,
// and drives the global time scale for slow motion. A stage is never reset in
// place: the game scene is loaded again (Restart), which makes a new User.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/currency.h"
#include "core/settings.h"
#include "platform/events/event.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

class UIManager;
class BoostersManager;
class StageManager;
class UserInput;
class Fighter;
class Player;

class User : public platform::Component, public ICurrency {
 public:
  // Scene references (tuning values).
  platform::AssetRef<HyperCasual::Core::Settings> settings;
  platform::Ref<::UIManager> UIManager;
  platform::Ref<StageManager> stageManager;
  platform::Ref<BoostersManager> boostersManager;
  platform::Ref<UserInput> userInput;
  platform::Ref<::Fighter> fighter;
  /// The Fighter seen as a Player: what enemies, drones and hostages measure against.
  platform::Ref<::Player> player;

  // State of this scene load; the persisted ones are loaded in InitGame.
  bool gameIsRunning = false;
  int moneys = 0;
  int secondoryMoneys = 0;
  int collectedKeys = 0;
  int knife = 0;
  int currentStage = 0;  ///< stages won so far: the 0-based stage to play
  int currentStageMoneys = 0;
  int currentStageSecondoryMoneys = 0;
  int totalLevelsStarted = 0;
  std::string nickname;
  float runGameTimeStamp = 0.0f;  ///< unscaled seconds at the start of the run
  platform::TweenHandle SlowmotionTween;

  static inline User* instance = nullptr;
  /// Stages won since the process started (not stored).
  static inline int temporalGameFinishedCount = 0;

  platform::Event<> onApplicationLoaded;
  platform::Event<> onApplicationSaved;
  platform::Event<> onGameRunned;
  platform::Event<> onGameFinished;
  platform::Event<> onGameFailed;
  platform::Event<> onRevive;

  std::string_view TypeName() const override { return "User"; }
  void Reflect(platform::FieldVisitor& v) override;

  void InitGame();
  void RunGame();
  void Finish(bool showUI);
  void Fail(bool show_ui_instant);
  /// Stops every character and opens the revive offer; `onReviveFailed`
  /// runs if the stage is not continued. Ignored unless the stage is running
  /// and no offer is open.
  void ShowRevive(std::function<void()> onReviveFailed);
  void Revive();
  void Restart();
  void Slowmotion(float endValue, float duration, bool pingpong, float delay);

  void AddCoins(int addCoins);
  void AddRuby(int ruby, bool popup);
  void TakeCoins(int coins, float counterTime);
  void TakeRubies(int rubies);
  int GetMoneys(bool sessionMoneys, MoneyType type) override;
  void AddMoneys(int value, MoneyType type, float animateTime) override;
  void RemoveMoneys(int value, MoneyType type, float animateTime) override;

  void SaveData();
  void LoadData();
  void SaveTimestamp();

  /// The window of the league's pack to play from, or none beyond the
  /// catalogue: positions 0–8 in the first half, 9–17 in the second.
  static std::optional<platform::IVec2> StageRange(int currentStage, int allStagesCount);

  /// The tuning values (an empty set when the scene names none).
  const HyperCasual::Core::Settings& tuning() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  std::string LevelName() const;
  int StageNumber() const;
  bool LevelRandom() const;
  void SendLevelFinish(const std::string& result, int progress);
  void RefreshMoney(bool counter, bool ruby, float counterTime);

  bool runStarted_ = false;  ///< RunGame has run in this scene load
};
