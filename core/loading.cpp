/*
 * Runs the start-up screen as one coroutine started in OnStart, while the panel methods are called
 * from outside between its frames. The two sides meet in waitForGdpr: ShowGDPR raises it,
 * AgreeGDPR lowers it, and the routine polls it before moving on. The routine's last step lets the
 * finished scene in.
 */
#include "core/loading.h"

#include <algorithm>

#include "platform/ads/ads.h"
#include "platform/log/log.h"
#include "platform/os/browser.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_tweens.h"
#include "services/service_settings.h"

using namespace platform;

namespace {
float Lerp01(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void Loading::OnStart() { StartRoutine(*this, LoadingRoutine()); }

void Loading::SetBar(float value) {
  if (loadingSlider) loadingSlider->SetValue(value);
}

Routine Loading::LoadingRoutine() {
  co_await Wait(0.5f);
  asyncLoad = SceneManager::LoadSceneAsync("Game");
  asyncLoad->allowSceneActivation = false;
  t = 0.0f;

  // Phase one: the first 70 %, with a pause for the ad service.
  bool waitingForService = false;
  for (;;) {
    if (!waitingForService) t += Time::deltaTime();
    // While this holds, t stands still and the bar keeps its place; only timeOut runs down. Once
    // that is used up the test fails and t goes on from where it stopped, whether or not the
    // service is ready.
    if (t > kServiceWaitAt && !Ads::Get().IsInitialized() && timeOut > 0.0f) {
      waitingForService = true;
      timeOut -= Time::deltaTime();
      co_await NextFrame();
      continue;
    }
    waitingForService = false;
    SetBar(Lerp01(0.0f, kFirstShare, t));
    co_await NextFrame();
    if (t >= 1.0f) break;
  }
  co_await While([this] { return waitForGdpr; });
  co_await Wait(0.5f);

  // Phase two: the rest, once the game scene is built.
  t = 0.0f;
  float bar = kFirstShare;
  // Both halves matter: a quick load still plays the one-second fill, and a slow one keeps the
  // loop going with the bar clamped at full.
  while (asyncLoad->progress < 0.9f || bar < 1.0f) {
    t += Time::deltaTime();
    bar = Lerp01(kFirstShare, 1.0f, t);
    SetBar(bar);
    co_await NextFrame();
  }
  co_await While([this] { return waitForGdpr; });
  co_await Wait(0.5f);
  log::Info("Loading: the game scene takes over");
  asyncLoad->allowSceneActivation = true;
}

void Loading::ShowGDPR() {
  waitForGdpr = true;
  log::Info("Loading: consent panel shown");
  if (!gdpr) return;
  gdpr->sceneObject().SetActive(true);
  gdpr->SetAlpha(0.0f);
  gdpr->SetInteractable(true);
  gdpr->SetBlocksRaycasts(true);
  UiTweens::FadeTo(*gdpr, 1.0f, kFadeSeconds);
}

void Loading::AgreeGDPR() {
  Ads::Get().SetHasUserConsent(true);
  log::Info("Loading: consent given");
  if (gdpr) {
    gdpr->SetInteractable(false);
    gdpr->SetBlocksRaycasts(false);
    UiTweens::FadeTo(*gdpr, 0.0f, kFadeSeconds).OnComplete([panel = gdpr] {
      if (panel) panel->sceneObject().SetActive(false);
    });
  }
  // Lowered at once rather than when the fade ends, and also without a panel, so the routine is
  // not left waiting.
  waitForGdpr = false;
}

void Loading::GDPRLinks() { Browser::Open(ServiceSettings::Get().privacyPolicyUrl); }
