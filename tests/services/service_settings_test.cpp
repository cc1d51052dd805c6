// The service settings file: the shipped one, and bad ones as one clear error.
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/resources.h"
#include "services/service_settings.h"
#include "knifeline_source_dir.h"

namespace {

TEST(ServiceSettings, ShippedFileLoadsAndBadOnesNameTheField) {
  auto text = platform::Resources::ReadFile(KNIFELINE_SOURCE_DIR "/assets/Resources/Settings/Services.config");
  ASSERT_TRUE(text.ok());
  // The second argument is the name an error reports as its file, as the bad cases check below.
  auto shipped = ServiceSettings::Parse(*text, "Services.config");
  ASSERT_TRUE(shipped.ok()) << shipped.error().Message();
  EXPECT_EQ((*shipped)->sdkKey.size(), 86u);

  // The accepted key has 86 characters. Cutting one off tests the length; cutting one and adding
  // "!" keeps the length at 86 and tests the character set.
  const std::string key(86, 'k');
  const std::string id = "0123456789abcdef";
  // The rewarded and banner ids are always the good one, so an error can come from none but the
  // three fields passed in.
  auto file = [&](const std::string& k, const std::string& interstitial, const std::string& url) {
    return "{\"sdkKey\": \"" + k + "\", \"interstitialAdUnitId\": \"" + interstitial + "\", \"rewardedAdUnitId\": \"" +
           id + "\", \"bannerADUnitId\": \"" + id + "\", \"privacyPolicyUrl\": \"" + url + "\"}";
  };
  struct Case {
    std::string text;
    const char* pointer;
  };
  // The ids fail once for upper case at the right length and once for a 17th character. The last
  // text has a number for the key and no other field, and the key must be the one named.
  const Case cases[] = {
      {file(key, id, "https://example.org/p"), nullptr},
      {file(key.substr(1), id, "https://example.org/p"), "/sdkKey"},
      {file(key.substr(1) + "!", id, "https://example.org/p"), "/sdkKey"},
      {file(key, "0123456789ABCDEF", "https://example.org/p"), "/interstitialAdUnitId"},
      {file(key, id + "0", "https://example.org/p"), "/interstitialAdUnitId"},
      {file(key, id, "javascript:alert(1)"), "/privacyPolicyUrl"},
      {file(key, id, ""), "/privacyPolicyUrl"},
      {"{\"sdkKey\": 4}", "/sdkKey"},
  };
  for (const Case& c : cases) {
    auto parsed = ServiceSettings::Parse(c.text, "bad.config");
    if (!c.pointer) {
      EXPECT_TRUE(parsed.ok()) << c.text;
      continue;
    }
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error().pointer, c.pointer) << c.text;
    EXPECT_EQ(parsed.error().file, "bad.config");
  }
}

}  // namespace
