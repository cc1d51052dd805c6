/*
 * Reports an activation from the start callback, then on every resume; the IsStarted check skips
 * resumes that come earlier.
 */
#include "services/social_sdk_init.h"

#include "platform/analytics/social.h"
#include "platform/scene/scene.h"

using namespace platform;

void SocialSdkInit::OnCreate() {
  Social::Get().Start([] { Social::Get().ReportAppActivation(); });
  SceneManager::KeepAcrossLoads(sceneObject());
}

void SocialSdkInit::OnApplicationPause(bool paused) {
  if (!paused && Social::Get().IsStarted()) Social::Get().ReportAppActivation();
}
