/*
 * Reads the outside services' settings from a data file and refuses it at the first field that
 * fails its check. RegisterLoader teaches Resources to turn the file's text into settings through
 * Parse, so it has to run before Get can find them. Get then hands out a copy.
 */
#include "services/service_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/assets/field_json.h"
#include "platform/assets/resources.h"
#include "platform/os/browser.h"

using namespace platform;

namespace {

// The unsigned char parameter matters: std::isalnum is undefined for negative values.
bool IsKey(const std::string& key) {
  return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '-' || c == '_';
         });
}

// Uppercase digits fail: "00ff00ff00ff00ff" passes, "00FF00FF00FF00FF" does not.
bool IsUnitId(const std::string& id) {
  return id.size() == 16 &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// A new setting needs its line here, or the reader never fills it. The names must also match the
// paths Parse puts in its errors.
void ServiceSettings::Reflect(FieldVisitor& v) {
  Field(v, "sdkKey", sdkKey);
  Field(v, "interstitialAdUnitId", interstitialAdUnitId);
  Field(v, "rewardedAdUnitId", rewardedAdUnitId);
  Field(v, "bannerADUnitId", bannerADUnitId);
  Field(v, "privacyPolicyUrl", privacyPolicyUrl);
  Field(v, "storePageUrl", storePageUrl);
  Field(v, "verboseLogging", verboseLogging);
  Field(v, "mediationDebug", mediationDebug);
}

void ServiceSettings::RegisterLoader() {
  Resources::RegisterLoader<ServiceSettings>(
      "ServiceSettings", ".config", [](const AssetSource& source) -> Result<std::shared_ptr<const ServiceSettings>> {
        auto text = Resources::ReadFile(source.file);
        if (!text) return text.error();
        return Parse(*text, source.file);
      });
}

Result<std::shared_ptr<const ServiceSettings>> ServiceSettings::Parse(std::string_view text, const std::string& file) {
  auto json = ParseJson(text, file);
  if (!json) return json.error();
  auto settings = std::make_shared<ServiceSettings>();
  FieldReader reader{file};
  if (Status status = reader.ReadRecord(*json, *settings); !status) return status.error();
  if (!IsKey(settings->sdkKey))
    return Error{file, "/sdkKey", "the start-up key must be 86 letters, digits, '-' or '_'"};
  // Pairs each id with its path, so that the loop's error names the exact field.
  const std::pair<const char*, const std::string*> ids[] = {{"/interstitialAdUnitId", &settings->interstitialAdUnitId},
                                                            {"/rewardedAdUnitId", &settings->rewardedAdUnitId},
                                                            {"/bannerADUnitId", &settings->bannerADUnitId}};
  for (const auto& [pointer, id] : ids)
    if (!IsUnitId(*id)) return Error{file, pointer, "an ad unit id must be 16 lowercase hexadecimal digits"};
  // An empty refusal means the address is accepted. Unlike the store page below, an empty privacy
  // address is checked too.
  if (std::string refusal = Browser::Refusal(settings->privacyPolicyUrl); !refusal.empty())
    return Error{file, "/privacyPolicyUrl", refusal};
  if (!settings->storePageUrl.empty())
    if (std::string refusal = Browser::Refusal(settings->storePageUrl); !refusal.empty())
      return Error{file, "/storePageUrl", refusal};
  return std::shared_ptr<const ServiceSettings>(std::move(settings));
}

// After a failed load the key and ids are empty strings, so callers must be ready for them.
ServiceSettings ServiceSettings::Get() {
  auto loaded = Resources::Load<ServiceSettings>(kPath);  // logs its error
  return loaded ? **loaded : ServiceSettings{};
}
