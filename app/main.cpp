// knifeline: the game executable. Plays in a window, or headless for tests
// and tools (see --help).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/preview.h"
#include "app/scenes.h"
#include "app/script_commands.h"
#include "app/validate.h"
#include "platform/ads/local_ads.h"
#include "platform/ads/ui_ad_view.h"
#include "platform/assets/resources.h"
#include "platform/audio/audio.h"
#include "platform/components/engine_components.h"
#include "platform/analytics/analytics.h"
#include "platform/engine/script.h"
#include "platform/engine/state_report.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"
#include "platform/ui/render_ui_painter.h"
#include "platform/ui/event_system.h"
#include "stages/stage_manager.h"
#include "ui/ui_debug.h"

namespace {

using namespace platform;
using knifeline::Options;

constexpr IVec2 kScreen{540, 960};

// The script, if any, loaded before the first frame so bad lines fail early.
struct Run {
  ScriptRunner script;
  bool hasScript = false;
  std::optional<knifeline::Autoplay> bot;
  int exitCode = 0;
  bool done = false;

  // After each frame: advances the script and checks the run's limits.
  void AfterFrame(const Options& options, float dt) {
    if (bot) {
      bot->AfterFrame();
      if (bot->done()) done = true;
    }
    if (hasScript) {
      const auto outcome = script.Tick(dt);
      if (outcome == ScriptRunner::Outcome::Failed) {
        log::Error("Script failed: {}", script.failure());
        exitCode = 1;
        done = true;
        return;
      }
      if (outcome != ScriptRunner::Outcome::Running) done = true;
    }
    if (options.frames && Time::frameCount() >= *options.frames) done = true;
    if (options.seconds && Time::unscaledTime() >= *options.seconds - 1e-6) done = true;
  }
};

// The end of a run: the quit save, the analytics flush, then every scene,
// cached asset and GPU copy released while the GL context still exists.
void Shutdown() {
  SceneManager::BroadcastApplicationQuit();
  Analytics::Flush();
  FrameLoop::ResetAll();
  Audio::Close();
  Resources::ClearCache();
  Renderer::Shutdown();
}

bool StartScene(const Options& options) {
  if (options.scene.empty()) {
    // The loading scene when there is one, else straight into the game.
    if (SceneManager::HasScene(0)) {
      SceneManager::LoadSceneNow(0);
    } else if (SceneManager::HasScene(1)) {
      SceneManager::LoadSceneNow(1);
    }
    return true;
  }
  const int index = knifeline::SceneIndex(options.scene);
  if (index < 0) {
    log::Error("No scene named \"{}\" (see --help)", options.scene);
    return false;
  }
  SceneManager::LoadSceneNow(index);
  return true;
}

// The --screenshot frame: at --at seconds, or else the first frame that shows
// the start screen fully (the first frame of a scene without one).
bool ScreenshotDue(const Options& options) {
  if (options.screenshotAt) return Time::unscaledTime() >= *options.screenshotAt - 1e-6;
  return knifeline::StartScreenShown();
}

// Frames on a manual clock as fast as the machine allows; with --screenshot
// the frames are drawn off-screen and the one ScreenshotDue picks is saved.
int RunHeadless(const Options& options, Run& run) {
  auto clock = std::make_shared<ManualClock>();
  Time::SetClock(clock);
  const bool scriptPictures = run.hasScript && run.script.Uses("screenshot");
  const bool drawing = !options.screenshot.empty() || scriptPictures;
  if (drawing) {
    std::string error;
    if (!Renderer::UseOffscreenGL(kScreen, &error)) {
      log::Error("Cannot draw off-screen: {}", error);
      return 1;
    }
  } else {
    // Nobody looks at these frames: neither the stage nor the interface is
    // drawn (layout, taps and the state report do not depend on drawing).
    Renderer::UseNullBackend(kScreen);
    Renderer::SetEnabled(false);
  }
  Input::SetScreenSize(kScreen.x, kScreen.y);
  UseRenderUiPainter();
  if (!StartScene(options)) return 2;

  // A screenshot at a given time needs only its own frame drawn; a script's
  // pictures may come at any frame, and the start screen's first full frame
  // (the default) is known only once it is shown, a fraction of a second in.
  const bool drawOnlyCapture = !options.screenshot.empty() && options.screenshotAt && !scriptPictures;
  for (;;) {
    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    const float dt = 1.0f / static_cast<float>(fps);
    if (drawOnlyCapture)
      Renderer::SetEnabled(Time::unscaledTime() + std::clamp(dt, 0.0f, Time::maximumDeltaTime()) >=
                           *options.screenshotAt - 1e-6);
    clock->Advance(dt);
    FrameLoop::RunFrame(dt);
    if (!options.screenshot.empty() && ScreenshotDue(options)) {
      if (!WritePng(Renderer::CaptureFrame(), options.screenshot)) {
        log::Error("Cannot write the screenshot \"{}\"", options.screenshot);
        return 1;
      }
      log::Info("Screenshot written to \"{}\"", options.screenshot);
      break;
    }
    run.AfterFrame(options, dt);
    if (run.done) break;
    if (!run.hasScript && !run.bot && !options.frames && !options.seconds && options.screenshot.empty()) break;
  }
  return run.exitCode;
}

// Opened before anything is loaded or stored, so that a machine without a
// display hears so at once, in one line.
bool OpenWindow(Window& window) {
  std::string error;
  if (window.Open(WindowSettings{}, &error)) return true;
  if (window.noDisplay()) {
    log::Error("No display found; use --headless, or run under xvfb-run");
  } else {
    log::Error("Cannot open the game window: {}", error);
  }
  return false;
}

int RunWindowed(const Options& options, Run& run, Window& window) {
  std::string error;
  if (!Renderer::UseWindowGL(window, &error)) {
    log::Error("Cannot draw in the game window: {}", error);
    return 1;
  }
  Input::SetScreenSize(window.size().x, window.size().y);
  UseRenderUiPainter();
  Audio::Open(AudioBackendKind::Auto);  // the speakers when there are any; headless runs stay silent
  window.AddEventListener([](const SDL_Event& event) {
    Input::HandleEvent(event);
    EventSystem::HandleEvent(event);  // text typed into input fields
  });
  window.onPause.push_back([](bool paused) { SceneManager::BroadcastApplicationPause(paused); });
  window.onResize.push_back([](IVec2 logical, IVec2 drawable) {
    Renderer::Resize(logical, drawable);
    Input::SetScreenSize(logical.x, logical.y);
  });
  if (!StartScene(options)) {
    Shutdown();
    return 2;
  }

  while (!window.quitRequested() && !run.done) {
    window.PumpEvents();
    FrameLoop::Tick();
    Renderer::Present();
    run.AfterFrame(options, Time::unscaledDeltaTime());
    window.WaitForNextFrame();
  }
  Shutdown();
  return run.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "preview") {
    const int code = knifeline::RunPreview({args.begin() + 1, args.end()});
    Shutdown();
    return code;
  }
  if (!args.empty() && args[0] == "icon") {
    const int code = knifeline::RunIcon({args.begin() + 1, args.end()});
    Shutdown();
    return code;
  }
  if (!args.empty() && args[0] == "validate") {
    const int code = knifeline::RunValidate({args.begin() + 1, args.end()});
    Shutdown();
    return code;
  }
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
  if (!options->logFile.empty() && !log::SetFile(options->logFile)) return 2;
  if (options->seed) Random::Global().Seed(*options->seed);

  const std::string dataDir = options->dataDir.empty() ? DefaultDataDir().string() : options->dataDir;
  if (options->command == "prefs") {
    // An inspection: the file is read, never repaired, moved or created.
    PrefStore store;
    const auto damage = store.OpenReadOnly(dataDir);
    const auto stored = store.DumpJson();
    std::printf("%s\n", PrintableJson(stored, 2).c_str());
    if (damage) {
      log::Error("The preference store \"{}\" is damaged ({}); listed the {} keys that could be read",
                 (std::filesystem::path(dataDir) / PrefStore::kFileName).string(), *damage,
                 stored.size());
      return 1;
    }
    return 0;
  }

  // A bad script is refused before anything is opened or stored.
  knifeline::RegisterAppScriptCommands();
  Run run;
  if (!options->script.empty()) {
    if (auto failure = run.script.Load(options->script)) {
      log::Error("{}", *failure);
      return 2;
    }
    run.hasScript = true;
  }

  if (!options->stage.empty()) {
    // Only a file check here: the stage is read when the game scene loads.
    const Status path = Resources::CheckPath(options->stage);
    const std::filesystem::path file = std::filesystem::path(Resources::Root()) / (options->stage + ".prefab");
    if (!path || !std::filesystem::is_regular_file(file)) {
      std::fprintf(stderr, "knifeline: --stage: there is no stage \"%s\" (%s)\n", options->stage.c_str(),
                   path ? ("no file " + file.string()).c_str() : path.error().Message().c_str());
      return 2;
    }
    StageManager::chosenStage = options->stage;
  }
  UIDebug::forceShown = options->debug;
  if (options->autoplay) run.bot.emplace(options->seed.value_or(1), options->stages);

  Window window;
  if (!options->headless && !OpenWindow(window)) return 1;

  Prefs::Open(dataDir);
  Analytics::SetDataDir(dataDir);
  // The command line has already checked the policy name.
  UseLocalAds({.policy = ParseAdPolicy(options->ads).value_or(AdPolicy::Fill)}, std::make_unique<UiAdView>());
  RegisterEngineComponents();
  knifeline::RegisterScenes();

  if (options->headless) {
    const int code = RunHeadless(*options, run);
    Shutdown();
    return code;
  }
  return RunWindowed(*options, run, window);
}
