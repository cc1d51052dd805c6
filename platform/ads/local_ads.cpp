/*
 * Plays the part of an ad network inside the process. Requests change a little state at once and
 * leave their outcome in pending_ as a closure with a due time. The frame hook first moves the ad
 * on screen forward, then runs the closures that have fallen due, so listeners hear of results
 * from that hook and not from inside the request. Start has to complete before a load or a banner
 * can succeed, and a unit has to be loaded again after it was used for a show. Presses come back
 * from view_ through the Press methods.
 */
#include "platform/ads/local_ads.h"

#include <algorithm>
#include <array>

#include "platform/log/log.h"
#include "platform/time/frame_loop.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Read in both directions, by AdPolicyName and ParseAdPolicy, so one row keeps the two conversions
// of a policy in agreement.
constexpr std::array<std::pair<AdPolicy, std::string_view>, 6> kPolicies = {{
    {AdPolicy::Fill, "fill"},
    {AdPolicy::NoFill, "nofill"},
    {AdPolicy::FailDisplay, "fail-display"},
    {AdPolicy::Slow, "slow"},
    {AdPolicy::NeverInit, "never-init"},
    {AdPolicy::Consent, "consent"},
}};

// Promo cards for games that do not exist; each show takes the next one.
const std::array<AdCreative, 4>& Creatives() {
  static const std::array<AdCreative, 4> creatives = {{
      {"Turnip Rally", "Drift your veggie cart to glory!", "PLAY FREE", {1.0f, 0.55f, 0.1f, 1}, {0.95f, 0.2f, 0.45f, 1},
       {1.0f, 0.95f, 0.2f, 1}},
      {"Moss Knight", "A tiny hero. A huge swamp.", "INSTALL", {0.2f, 0.85f, 0.45f, 1}, {0.05f, 0.35f, 0.6f, 1},
       {1.0f, 1.0f, 1.0f, 1}},
      {"Bubble Foundry", "Pop 1000 levels of fizz!", "GET IT NOW", {0.35f, 0.75f, 1.0f, 1}, {0.55f, 0.25f, 0.95f, 1},
       {1.0f, 0.4f, 0.8f, 1}},
      {"Pocket Lighthouse", "Guide the ships home tonight.", "PLAY NOW", {1.0f, 0.85f, 0.3f, 1},
       {0.1f, 0.15f, 0.4f, 1}, {1.0f, 1.0f, 0.6f, 1}},
  }};
  return creatives;
}

}  // namespace

std::string_view AdPolicyName(AdPolicy policy) {
  for (const auto& [p, name] : kPolicies)
    if (p == policy) return name;
  return "unknown";
}

// The match is exact: "slow" gives Slow, while "Slow" or an empty name gives nullopt.
std::optional<AdPolicy> ParseAdPolicy(std::string_view name) {
  for (const auto& [p, n] : kPolicies)
    if (n == name) return p;
  return std::nullopt;
}

LocalAdService::LocalAdService(LocalAdSettings settings, std::unique_ptr<AdView> view)
    : settings_(std::move(settings)), view_(view ? std::move(view) : std::make_unique<HeadlessAdView>()) {
  view_->SetInput(AdViewInput{[this] { PressClose(); }, [this] { PressPicture(); }, [this] { PressBanner(); }});
  // Delivered before the frame's game code runs, as a platform callback would be.
  frameHook_ = FrameLoop::AddHook(FramePhase::Input, [this] { OnFrame(); }, 200);
  resetHook_ = FrameLoop::AddResetHook([this] { Reset(); });
}

LocalAdService::~LocalAdService() {
  // Both hooks captured this, so they have to go before the members do; a later frame or reset
  // would call into a dead object.
  FrameLoop::RemoveHook(frameHook_);
  FrameLoop::RemoveHook(resetHook_);
}

// --- start-up and consent ------------------------------------------------------

void LocalAdService::Start(std::string_view key) {
  // starting_ stays true under never-init, since nothing is queued to clear it, so a second Start
  // ends here until Reset.
  if (starting_ || initialized_) {
    log::Info("ads: {}", initialized_ ? "already started" : "start already asked for");
    return;
  }
  if (key.empty()) {
    log::Error("ads: no start-up key set (KNIFELINE_ADS_KEY); the ad service stays unstarted");
    return;
  }
  starting_ = true;
  log::Info("ads: starting with key {} (policy {})", MaskSecret(key), AdPolicyName(settings_.policy));
  if (settings_.policy == AdPolicy::NeverInit) return;
  // Both flags change before the listeners run, so a listener of onInitialized can call LoadAd at
  // once and pass its initialized_ test.
  Queue(settings_.startSeconds, [this] {
    starting_ = false;
    initialized_ = true;
    const AdStartInfo info{ConsentApplies(), consentGiven_};
    log::Info("ads: started (consent applies: {}, given: {})", info.consentApplies, info.consentGiven);
    onInitialized.Invoke(info);
  });
}

void LocalAdService::ShowDebugger() { log::Info("ads: debugger: {}", Report().dump()); }

bool LocalAdService::ConsentApplies() const { return settings_.policy == AdPolicy::Consent; }

void LocalAdService::SetHasUserConsent(bool given) {
  consentGiven_ = given;
  log::Info("ads: consent {}", given ? "given" : "withdrawn");
}

void LocalAdService::SetPolicy(AdPolicy policy) {
  settings_.policy = policy;
  log::Info("ads: policy {}", AdPolicyName(policy));
}

// --- interstitial and rewarded ---------------------------------------------------

std::string LocalAdService::UnitKey(AdFormat format, const std::string& adUnitId) {
  // The same id gets a separate entry per format: "main" becomes "interstitial/main" or
  // "rewarded/main". ReadyFormats relies on the format coming first.
  return std::string(AdFormatName(format)) + "/" + adUnitId;
}

float LocalAdService::LoadDelay() const {
  return settings_.policy == AdPolicy::Slow ? settings_.slowLoadSeconds : settings_.loadSeconds;
}

void LocalAdService::LoadAd(AdFormat format, const std::string& adUnitId) {
  if (!initialized_) {
    log::Error("ads: {} {} asked to load before the service started", AdFormatName(format), adUnitId);
    // Queued even with no delay, so that no listener runs while the caller is still inside LoadAd.
    Queue(0.0f, [this, format, adUnitId] {
      Events(format).onLoadFailed.Invoke(adUnitId, AdError{AdError::kNotStarted, "the ad service has not started"});
    });
    return;
  }
  const std::string key = UnitKey(format, adUnitId);
  // operator[] adds an unknown unit as Idle, the enumerator with value zero. A repeated request
  // while it is Loading or Ready brings no further notification.
  UnitState& state = units_[key];
  if (state != UnitState::Idle) return;
  state = UnitState::Loading;
  if (verbose_) log::Info("ads: loading {} {}", AdFormatName(format), adUnitId);
  // Decided when the load is asked for, like the delay, so a later SetPolicy does not alter a load
  // under way.
  const bool fills = settings_.policy != AdPolicy::NoFill;
  Queue(LoadDelay(), [this, format, adUnitId, key, fills] {
    auto it = units_.find(key);
    if (it == units_.end() || it->second != UnitState::Loading) return;
    if (!fills) {
      // Back to Idle before the listeners run, otherwise a retry from onLoadFailed would be
      // ignored as still Loading.
      it->second = UnitState::Idle;
      log::Info("ads: {} {} load failed: no fill", AdFormatName(format), adUnitId);
      Events(format).onLoadFailed.Invoke(adUnitId, AdError{AdError::kNoFill, "no fill"});
      return;
    }
    it->second = UnitState::Ready;
    log::Info("ads: {} {} loaded", AdFormatName(format), adUnitId);
    Events(format).onLoaded.Invoke(adUnitId);
  });
}

bool LocalAdService::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  auto it = units_.find(UnitKey(format, adUnitId));
  return initialized_ && it != units_.end() && it->second == UnitState::Ready;
}

void LocalAdService::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  auto fail = [&](int code, std::string message) {
    log::Error("ads: {} {} at \"{}\" not shown: {}", AdFormatName(format), adUnitId, placement, message);
    Queue(0.0f, [this, format, adUnitId, error = AdError{code, std::move(message)}] {
      Events(format).onDisplayFailed.Invoke(adUnitId, error);
    });
  };
  // Checked before the unit is touched: a show refused because another ad is up leaves its own
  // unit Ready for later.
  if (showing_) return fail(AdError::kAlreadyShowing, "another advertisement is on screen");
  if (!IsAdReady(format, adUnitId)) return fail(AdError::kNotReady, "no advertisement loaded");
  units_[UnitKey(format, adUnitId)] = UnitState::Idle;  // used up, loaded or not
  if (settings_.policy == AdPolicy::FailDisplay) return fail(AdError::kDisplayFailed, "display failed");

  const float length = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  showing_ = Showing{format, adUnitId, placement, 0.0f, length, false};
  view_->OpenFullscreen(format, NextCreative(), length);
  log::Info("ads: showing {} {} at \"{}\"", AdFormatName(format), adUnitId, placement);
  Queue(0.0f, [this, format, adUnitId] { Events(format).onDisplayed.Invoke(adUnitId); });
}

const AdCreative& LocalAdService::NextCreative() {
  const auto& all = Creatives();
  // The index runs on and wraps by remainder: five shows take cards 0, 1, 2, 3, 0. Reset sets it
  // back, which makes the order repeatable.
  return all[creativeIndex_++ % all.size()];
}

// With a length of 10 and autoCloseSeconds 3, the reward is queued on the first frame at or past
// 10 s and the ad closes on the first at or past 13 s. The finished flag keeps the reward from
// being queued again in between.
void LocalAdService::AdvanceShowing(float unscaledDelta) {
  if (!showing_) return;
  Showing& s = *showing_;
  s.elapsed += unscaledDelta;
  if (!s.finished && s.elapsed >= s.length) {
    s.finished = true;
    if (s.format == AdFormat::Rewarded) {
      log::Info("ads: rewarded {} watched to the end: reward {} x{}", s.adUnitId, settings_.reward.label,
                settings_.reward.amount);
      Queue(0.0f, [this, id = s.adUnitId] { rewarded.onRewardReceived.Invoke(id, settings_.reward); });
    }
  }
  view_->SetCountdown(std::max(0.0f, s.length - s.elapsed));
  // Close empties showing_, so s dangles afterwards and this must stay the last statement. One
  // long frame can both finish and close an ad; the reward was queued first and so is delivered
  // before onHidden.
  if (s.finished && settings_.autoCloseSeconds >= 0.0f && s.elapsed >= s.length + settings_.autoCloseSeconds) Close();
}

void LocalAdService::Close() {
  // Needs showing_ to be set; its callers test that. The copy is taken because reset destroys the
  // original, while the log and the notification still need it.
  const Showing s = *showing_;
  showing_.reset();
  view_->CloseFullscreen();
  if (s.finished)
    log::Info("ads: {} {} closed", AdFormatName(s.format), s.adUnitId);
  else
    log::Info("ads: {} {} closed early{}", AdFormatName(s.format), s.adUnitId,
              s.format == AdFormat::Rewarded ? ", no reward" : "");
  Queue(0.0f, [this, format = s.format, id = s.adUnitId] { Events(format).onHidden.Invoke(id); });
}

bool LocalAdService::PressClose() {
  if (!showing_) return false;
  Close();
  return true;
}

bool LocalAdService::PressPicture() {
  if (!showing_) return false;
  log::Info("ads: {} {} clicked", AdFormatName(showing_->format), showing_->adUnitId);
  Queue(0.0f, [this, format = showing_->format, id = showing_->adUnitId] { Events(format).onClicked.Invoke(id); });
  return true;
}

// --- banner ------------------------------------------------------------------------

void LocalAdService::CreateBanner(const std::string& adUnitId, BannerPosition position, const Color& background) {
  if (!initialized_) {
    log::Error("ads: banner {} created before the service started", adUnitId);
    Queue(0.0f, [this, adUnitId] {
      banner.onLoadFailed.Invoke(adUnitId, AdError{AdError::kNotStarted, "the ad service has not started"});
    });
    return;
  }
  // A banner whose load found no fill keeps its entry too, so its id has to be destroyed before it
  // can be created again.
  if (banners_.contains(adUnitId)) {
    log::Error("ads: banner {} already exists", adUnitId);
    return;
  }
  // Tells one creation from the next under the same id: created as 1, destroyed and created again
  // as 2, the first load finds 2 instead of 1 and leaves the new banner alone.
  const std::uint64_t generation = ++generation_;
  banners_[adUnitId] = BannerUnit{position, background, false, false, generation};
  const bool fills = settings_.policy != AdPolicy::NoFill;
  Queue(LoadDelay(), [this, adUnitId, generation, fills] {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end() || it->second.generation != generation) return;
    if (!fills) {
      log::Info("ads: banner {} load failed: no fill", adUnitId);
      banner.onLoadFailed.Invoke(adUnitId, AdError{AdError::kNoFill, "no fill"});
      return;
    }
    it->second.loaded = true;
    RefreshBanner();
    log::Info("ads: banner {} loaded", adUnitId);
    banner.onLoaded.Invoke(adUnitId);
  });
}

void LocalAdService::ShowBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) {
    log::Error("ads: banner {} shown before it was created", adUnitId);
    return;
  }
  // May come before the load ends: the wish is stored, and the RefreshBanner at the end of the
  // load puts the strip up.
  it->second.visible = true;
  RefreshBanner();
}

void LocalAdService::HideBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  it->second.visible = false;
  RefreshBanner();
}

void LocalAdService::DestroyBanner(const std::string& adUnitId) {
  if (banners_.erase(adUnitId) == 0) return;
  log::Info("ads: banner {} destroyed", adUnitId);
  RefreshBanner();
}

// The view has one strip, so the first banner in id order that is loaded and visible gets it. With
// "menu" and "shop" both visible, "menu" is drawn, and hiding it hands the strip to "shop".
void LocalAdService::RefreshBanner() {
  for (const auto& [id, b] : banners_) {
    if (b.loaded && b.visible) {
      view_->ShowBanner(b.position, b.background);
      return;
    }
  }
  view_->HideBanner();
}

bool LocalAdService::PressBanner() {
  // A full-screen advertisement covers the strip.
  if (showing_) return false;
  // Same search as in RefreshBanner, so the click is credited to the banner that is drawn; the two
  // have to change together.
  for (const auto& [id, b] : banners_) {
    if (b.loaded && b.visible) {
      log::Info("ads: banner {} clicked", id);
      Queue(0.0f, [this, id = id] { banner.onClicked.Invoke(id); });
      return true;
    }
  }
  return false;
}

// --- delivery ------------------------------------------------------------------------

void LocalAdService::Queue(float delaySeconds, std::function<void()> deliver) {
  pending_.push_back(Pending{Time::unscaledTime() + delaySeconds, nextSequence_++, std::move(deliver)});
}

void LocalAdService::OnFrame() {
  // Advancing first lets a reward or an automatic close of this frame be delivered in the same
  // frame.
  AdvanceShowing(Time::unscaledDeltaTime());
  Deliver();
}

void LocalAdService::Deliver() {
  const double now = Time::unscaledTime() + 1e-6;  // a delay of exactly n frames is due on the nth
  const std::uint64_t limit = nextSequence_;      // queued by a listener: next frame
  // Picks the earliest due time, then the lowest sequence: (1.0, 5), (1.0, 3) and (0.5, 7) go out
  // as 7, 3, 5. The search starts afresh after each delivery because a listener may add entries,
  // which can invalidate iterators.
  for (;;) {
    auto next = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->due > now || it->sequence >= limit) continue;
      if (next == pending_.end() || it->due < next->due || (it->due == next->due && it->sequence < next->sequence))
        next = it;
    }
    if (next == pending_.end()) return;
    // Taken out and erased before the call, as pending_ may be reallocated or cleared while the
    // closure runs.
    std::function<void()> deliver = std::move(next->deliver);
    pending_.erase(next);
    if (verbose_) log::Info("ads: delivering a notification");
    deliver();
  }
}

// The settings, policy included, and verbose_ survive. nextSequence_ runs on too: set to 0 during
// a delivery, it would let entries queued afterwards fall below that delivery's limit and go out
// in the same frame.
void LocalAdService::Reset() {
  pending_.clear();
  units_.clear();
  banners_.clear();
  showing_.reset();
  view_->CloseFullscreen();
  view_->HideBanner();
  starting_ = false;
  initialized_ = false;
  consentGiven_ = false;
  creativeIndex_ = 0;
  ClearListeners();
}

// --- inspection ------------------------------------------------------------------------

std::vector<std::string> LocalAdService::ReadyFormats() const {
  std::vector<std::string> out;
  if (!initialized_) return out;
  for (const AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    const std::string prefix = UnitKey(format, "");
    const bool ready = std::any_of(units_.begin(), units_.end(), [&](const auto& entry) {
      return entry.first.starts_with(prefix) && entry.second == UnitState::Ready;
    });
    if (ready) out.emplace_back(AdFormatName(format));
  }
  return out;
}

nlohmann::json LocalAdService::Report() const {
  nlohmann::json out;
  out["policy"] = AdPolicyName(settings_.policy);
  out["started"] = initialized_;
  out["consentApplies"] = ConsentApplies();
  out["consentGiven"] = consentGiven_;
  out["ready"] = ReadyFormats();
  if (showing_) {
    out["showing"] = {{"format", AdFormatName(showing_->format)},
                      {"placement", showing_->placement},
                      {"remaining", std::max(0.0f, showing_->length - showing_->elapsed)}};
  } else {
    out["showing"] = nullptr;
  }
  // A shown banner wins and ends the search; otherwise the last one in id order decides, so a
  // hidden one followed by one still loading reports "not loaded".
  std::string bannerState = "none";
  for (const auto& [id, b] : banners_) {
    bannerState = !b.loaded ? "not loaded" : b.visible ? "shown" : "hidden";
    if (bannerState == "shown") break;
  }
  out["banner"] = bannerState;
  return out;
}

}  // namespace platform
