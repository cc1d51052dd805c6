// Loading: the start-up screen of the loading scene (build index 0).
//
// At start it waits half a second, begins building the game scene "Game" in
// the background with its activation held, and fills the progress bar in two
// phases: 0 → 70 % over one second, pausing at about 42 % for up to timeOut
// seconds (3, used up once) while the ad service has not finished starting;
// then 70 → 100 % over one second once the game scene is built. The consent
// panel may open at any moment (the ad manager calls ShowGDPR); while it
// waits for the player the routine holds before each phase ends. Half a
// second after the bar is full the game scene replaces this one.
// Frame time counts (the time scale is 1 on this screen).
// Use: the loading scene's builder (loading_scene.h) sets the scene
// references; the panel's buttons call AgreeGDPR and GDPRLinks.
// Does NOT: load anything else, time out the consent panel, or remember the
// answer (the ad service does).
#pragma once

#include <memory>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class CanvasGroup;
class Slider;
struct AsyncLoad;
}  // namespace platform

class Loading : public platform::Component {
 public:
  static constexpr float kFirstShare = 0.7f;   ///< of the bar filled in phase one
  static constexpr float kServiceWaitAt = 0.6f;  ///< t at which phase one waits for the ad service
  static constexpr float kFadeSeconds = 0.3f;    ///< consent panel fade

  // Scene references.
  platform::Ref<platform::Slider> loadingSlider;
  platform::Ref<platform::CanvasGroup> gdpr;

  // State.
  bool waitForGdpr = false;
  /// Seconds the loading still waits for the ad service.
  float timeOut = 3.0f;
  std::shared_ptr<platform::AsyncLoad> asyncLoad;
  float t = 0.0f;

  std::string_view TypeName() const override { return "Loading"; }

  /// Opens the consent panel and holds the switch to the game until agreed.
  void ShowGDPR();
  /// The panel's agree button: consent goes to the ad service, the panel fades.
  void AgreeGDPR();
  /// The panel's policy link: the privacy-policy address in the system browser.
  void GDPRLinks();

 protected:
  void OnStart() override;

 private:
  platform::Routine LoadingRoutine();
  void SetBar(float value);
};
