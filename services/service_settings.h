// ServiceSettings: how the game reaches its outside services, one data file
// read at start (assets/Resources/Settings/Services.config): the ad-mediation
// service's start-up key and its three ad unit ids, the privacy-policy
// address the consent panel opens, and two diagnostics switches.
// A release build ships its own file; nothing here is compiled in. A file
// whose key or unit ids have the wrong shape is refused as a whole with one
// error naming the field, so `knifeline validate` catches it before a run.
// Does NOT: keep the key secret on disk (the file is data like any other),
// or check that the ids exist at the service.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/result.h"
#include "platform/scene/reflect.h"

class ServiceSettings {
 public:
  static constexpr const char* kPath = "Settings/Services";

  /// 86 characters of letters, digits, '-' and '_'.
  std::string sdkKey;
  /// 16 lowercase hexadecimal digits each.
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerADUnitId;
  /// An http:// or https:// address.
  std::string privacyPolicyUrl;
  /// The game's store page, opened by a five-star rating; empty for none.
  std::string storePageUrl;
  bool verboseLogging = false;
  bool mediationDebug = false;

  void Reflect(platform::FieldVisitor& v);

  /// Makes the file loadable by resource path (kPath).
  static void RegisterLoader();
  static platform::Result<std::shared_ptr<const ServiceSettings>> Parse(std::string_view text,
                                                                       const std::string& file);
  /// The shipped file, or (its error logged) an empty set.
  static ServiceSettings Get();
};
