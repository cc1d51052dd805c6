/*
 * Keeps the process's one advertisement service in a slot that is filled on first use, so callers
 * need no set-up step. The other functions name formats, drop subscriptions, and read or mask the
 * start-up key.
 */
#include "platform/ads/ads.h"

#include <cstdlib>

#include "platform/ads/local_ads.h"

namespace platform {
namespace {
std::unique_ptr<AdService>& Installed() {
  static std::unique_ptr<AdService> service;
  return service;
}
}  // namespace

std::string_view AdFormatName(AdFormat format) {
  return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

void AdService::ClearListeners() {
  onInitialized.Clear();
  for (FullscreenAdEvents* events : {&interstitial, &rewarded}) {
    events->onLoaded.Clear();
    events->onLoadFailed.Clear();
    events->onDisplayed.Clear();
    events->onDisplayFailed.Clear();
    events->onClicked.Clear();
    events->onHidden.Clear();
    events->onRewardReceived.Clear();
  }
  banner.onLoaded.Clear();
  banner.onLoadFailed.Clear();
  banner.onClicked.Clear();
}

AdService& Ads::Get() {
  if (!Installed()) Installed() = std::make_unique<LocalAdService>();
  return *Installed();
}

// Passing null leaves the slot empty, and the next Get() builds a default local service.
// References from an earlier Get() end here.
void Ads::Use(std::unique_ptr<AdService> service) {
  Installed().reset();  // the old one lets go of its frame hooks first
  Installed() = std::move(service);
}

std::string AdStartKeyFromEnvironment() {
  const char* key = std::getenv("KNIFELINE_ADS_KEY");
  return key ? std::string(key) : std::string();
}

std::string MaskSecret(std::string_view secret) {
  const std::string length = "(" + std::to_string(secret.size()) + " characters)";
  // A 15-character secret gives only "(15 characters)"; one of 16 gives its first four characters,
  // then "...(16 characters)".
  if (secret.size() < 16) return length;
  return std::string(secret.substr(0, 4)) + "..." + length;
}

}  // namespace platform
