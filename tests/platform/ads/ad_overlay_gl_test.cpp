// The advertisement overlay over the demo scene through the real GL path,
// written as a PNG, with a few pixel checks.
#include <gtest/gtest.h>

#include "platform/ads/local_ads.h"
#include "platform/ads/ui_ad_view.h"
#include "platform/ui/ui_script.h"
#include "tests/platform/ui/gl_ui_fixture.h"

namespace platform::testing {
namespace {

TEST_F(GlUiTest, TheAdvertisementOverlayCoversTheGame) {
  LocalAdService& ads = UseLocalAds({}, std::make_unique<UiAdView>());
  ads.Start("Zq7w-local-capture-key");
  Wait(1.0f);
  ads.LoadAd(AdFormat::Rewarded, "rew0000000000001");
  ads.CreateBanner("ban0000000000001", BannerPosition::BottomCenter, Color(1.0f, 0.85f, 0.25f, 1.0f));
  ads.ShowBanner("ban0000000000001");
  Wait(1.0f);
  const ImageData banner = Shoot("gl_ad_banner.png");
  const Vec2 strip = *FindUiElementScreenCentre(kAdBannerName);
  EXPECT_NEAR(banner.At(10, int(strip.y))[2], 0.25f * 255, 6);  // the banner's own colour

  ads.ShowAd(AdFormat::Rewarded, "rew0000000000001", "capture");
  Wait(3.0f);
  const ImageData shot = Shoot("gl_ad_overlay.png");
  EXPECT_GT(AgreementWithSoftwarePainter(shot), 0.99f);
  // The backdrop dims the game everywhere outside the card, the banner included.
  for (const auto& p : {shot.At(10, 10), shot.At(10, 950), shot.At(10, int(strip.y))})
    EXPECT_LT(p[0] + p[1] + p[2], 3 * 40);
  // The card's gradient runs from its top colour to its bottom colour.
  const Vec2 card = *FindUiElementScreenCentre(kAdPictureName);
  const auto nearTop = shot.At(int(card.x - 200), int(card.y + 330));
  const auto nearBottom = shot.At(int(card.x - 200), int(card.y - 320));
  EXPECT_NE(nearTop, nearBottom);
  // The close button is on screen, at the top right.
  const Vec2 close = *FindUiElementScreenCentre(kAdCloseButtonName);
  EXPECT_GT(close.x, kScreen.x * 0.8f);
  EXPECT_GT(close.y, kScreen.y * 0.85f);
}

}  // namespace
}  // namespace platform::testing
