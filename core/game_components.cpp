#include "core/game_components.h"

#include "core/settings.h"
#include "core/user.h"
#include "platform/assets/component_registry.h"
#include "progression/ui_leagues_progress.h"
#include "stages/stage.h"
#include "stages/stage_manager.h"
#include "ui/ui_game.h"
#include "ui/ui_manager.h"

using platform::ComponentRegistry;

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  HyperCasual::Core::Settings::RegisterLoader();
  ComponentRegistry::Register<User>("User");
  ComponentRegistry::Register<Stage>("Stage");
  ComponentRegistry::Register<StageManager>("StageManager");
  ComponentRegistry::Register<UIManager>("UIManager");
  ComponentRegistry::Register<UIGame>("UIGame");
  ComponentRegistry::Register<UILeaguesProgress>("UILeaguesProgress");
}
