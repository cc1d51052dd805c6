// knifeline: the game executable. Plays in a window, or headless for tests
// and tools (see --help).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script_commands.h"
#include "platform/engine/script.h"
#include "platform/ads/local_ads.h"
#include "platform/analytics/analytics.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace {

using namespace platform;

// Runs frames on a manual clock as fast as the machine allows.
int RunHeadless(const knifeline::Options& options) {
  auto clock = std::make_shared<ManualClock>();
  Time::SetClock(clock);

  knifeline::RegisterAppScriptCommands();
  ScriptRunner script;
  const bool hasScript = !options.script.empty();
  if (hasScript) {
    if (auto error = script.Load(options.script)) {
      log::Error("{}", *error);
      return 2;
    }
  }

  if (SceneManager::HasScene(0)) SceneManager::LoadSceneNow(0);

  int exitCode = 0;
  for (;;) {
    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    const float dt = 1.0f / static_cast<float>(fps);
    clock->Advance(dt);
    FrameLoop::RunFrame(dt);

    if (hasScript) {
      const auto outcome = script.Tick(dt);
      if (outcome == ScriptRunner::Outcome::Failed) {
        log::Error("Script failed: {}", script.failure());
        exitCode = 1;
        break;
      }
      if (outcome != ScriptRunner::Outcome::Running) break;
    }
    if (options.frames && Time::frameCount() >= *options.frames) break;
    if (options.seconds && Time::unscaledTime() >= *options.seconds - 1e-6) break;
    if (!hasScript && !options.frames && !options.seconds) break;  // nothing asked: one frame
  }
  SceneManager::BroadcastApplicationQuit();
  Analytics::Flush();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = knifeline::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "knifeline: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", knifeline::HelpText().c_str());
    return 0;
  }
  if (!options->logFile.empty() && !platform::log::SetFile(options->logFile)) return 2;
  if (options->seed) platform::Random::Global().Seed(*options->seed);

  const std::string dataDir =
      options->dataDir.empty() ? platform::DefaultDataDir().string() : options->dataDir;
  if (options->command == "prefs") {
    platform::PrefStore store;
    if (!store.Open(dataDir)) return 1;
    // Strings edited by hand in the file may not be valid UTF-8: replace, don't throw.
    std::printf("%s\n", store.DumpJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
  }
  platform::Prefs::Open(dataDir);
  platform::Analytics::SetDataDir(dataDir);
  // The command line has already checked the policy name.
  platform::UseLocalAds({.policy = platform::ParseAdPolicy(options->ads).value_or(platform::AdPolicy::Fill)});

  if (!options->headless) {
    std::fprintf(stderr, "knifeline: this build has no window yet; run with --headless\n");
    return 2;
  }
  return RunHeadless(*options);
}
