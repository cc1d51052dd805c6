// A headless game: the real game scene over a fresh preference store in a
// temporary folder, stepped by hand.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/audio_handler.h"
#include "core/game_components.h"
#include "core/game_scene.h"
#include "core/user.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "stages/stage_manager.h"
#include "tests/support/world.h"

namespace game_testing {

/// A data folder of its own for each test, removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("knifeline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
  }
  ~TempDataDir() {
    platform::Prefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

/// Writes stored counts into `dataDir` as an earlier run would have left them.
inline void StoreInts(const std::filesystem::path& dataDir,
                      std::initializer_list<std::pair<const char*, int>> values) {
  platform::Prefs::Open(dataDir);
  for (const auto& [key, value] : values) platform::Prefs::SetInt(key, value);
  platform::Prefs::Flush();
  platform::Prefs::Close();
}

class GameWorld {
 public:
  explicit GameWorld(const std::filesystem::path& dataDir) { Start(dataDir); }

  /// Loads the game scene as the application does at start-up.
  void Start(const std::filesystem::path& dataDir) {
    platform::Prefs::Open(dataDir);
    platform::Analytics::SetDataDir(dataDir);
    RegisterGameComponents();
    platform::Renderer::UseNullBackend({540, 960});
    platform::Input::SetScreenSize(540, 960);
    platform::SceneManager::RegisterScene(1, "Game", [](platform::Scene& s) { BuildGameScene(s); });
    platform::SceneManager::LoadSceneNow(1);
  }
  /// Ends the process's part: what a quit does, then forgets the class-wide
  /// values as a new process would.
  void Quit() {
    platform::SceneManager::BroadcastApplicationQuit();
    platform::Prefs::Close();
    StageManager::ResetClassValues();
    User::temporalGameFinishedCount = 0;
    AudioHandler::ResetClassValues();
  }

  User& user() { return *User::instance; }

  platform::testing::World world;
};

}  // namespace game_testing
