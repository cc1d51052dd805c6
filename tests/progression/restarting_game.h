// A headless game over a data folder of its own that can be quit and started
// again, as a player closes and reopens the game.
#pragma once

#include <optional>

#include "tests/core/game_world.h"

namespace game_testing {

struct RestartingGame {
  RestartingGame() = default;
  RestartingGame(const RestartingGame&) = delete;
  ~RestartingGame() {
    if (game) game->Quit();
  }
  /// Starts the game scene and lets the start fade clear.
  void Start() {
    game.emplace(dir.path());
    game->world.Simulate(1.0f);
  }
  void Restart() {
    game->Quit();
    game.reset();
    Start();
  }
  User& user() { return game->user(); }

  TempDataDir dir;
  std::optional<GameWorld> game;
};

}  // namespace game_testing
