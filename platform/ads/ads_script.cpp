// Script lines and the state section of the local advertisement service.
#include <functional>
#include <memory>

#include "platform/ads/local_ads.h"
#include "platform/engine/script.h"
#include "platform/engine/state_report.h"

namespace platform {
namespace {

// "ad close" and friends: one press, at once; fails when nothing is there.
class AdPressCommand final : public ScriptCommand {
 public:
  AdPressCommand(std::string what, std::function<bool(LocalAdService&)> press, std::string where)
      : what_(std::move(what)), press_(std::move(press)), where_(std::move(where)) {}
  // Looks the service up when the line runs, so one installed after parsing is the one pressed.
  // Ends in a single tick either way: it does not wait for an advertisement to appear.
  Status Tick(float) override {
    LocalAdService* ads = LocalAds();
    return ads && press_(*ads) ? Status::Done : Status::Failed;
  }
  std::string Failure() const override {
    return where_ + ": ad " + what_ + ": no " + (what_ == "banner-click" ? "banner" : "advertisement") + " on screen";
  }

 private:
  std::string what_;
  std::function<bool(LocalAdService&)> press_;
  std::string where_;
};

}  // namespace

// Calls after the first do nothing, so UseLocalAds can repeat it; the handlers hold no service and
// look it up anew.
void RegisterAdScriptCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  ScriptCommands::Register(
      "ad", "close|click|banner-click",
      "press the on-screen advertisement's close button or its picture, or the banner", [](const ScriptLine& line, std::string& error) -> std::unique_ptr<ScriptCommand> {
        // No argument or several become an empty word, which matches no press and ends in the same
        // error as an unknown word.
        const std::string what = line.args.size() == 1 ? line.args[0] : "";
        std::function<bool(LocalAdService&)> press;
        if (what == "close") press = &LocalAdService::PressClose;
        if (what == "click") press = &LocalAdService::PressPicture;
        if (what == "banner-click") press = &LocalAdService::PressBanner;
        if (!press) {
          error = "ad takes one of close, click, banner-click";
          return nullptr;
        }
        return std::make_unique<AdPressCommand>(what, std::move(press), line.Where());
      });
  StateReport::Add("ads", [](nlohmann::json& out) {
    if (LocalAdService* local = LocalAds()) {
      out["ads"] = local->Report();
      return;
    }
    // For another kind of service, the report keeps to what the AdService interface offers.
    const AdService& ads = Ads::Get();
    out["ads"] = {{"started", ads.IsInitialized()}, {"showing", ads.IsShowingFullscreen()}};
  });
}

LocalAdService& UseLocalAds(LocalAdSettings settings, std::unique_ptr<AdView> view) {
  auto service = std::make_unique<LocalAdService>(std::move(settings), std::move(view));
  // Taken before the move: ownership passes to Ads but the object stays put, so the reference
  // holds until another service is installed.
  LocalAdService& local = *service;
  Ads::Use(std::move(service));
  RegisterAdScriptCommands();
  return local;
}

// Ads::Get() fills an empty slot with a local service, so null means another kind is installed.
LocalAdService* LocalAds() { return dynamic_cast<LocalAdService*>(&Ads::Get()); }

}  // namespace platform
