/*
 * Imitates a service whose start completes later: Start only queues the callback and raises a
 * flag, and the hook in the frame loop's input phase turns that into "started" and runs the queue.
 * Activation reports count only after that point. A reset of the frame loop drops the state, the
 * count and any waiting callbacks.
 */
#include "platform/analytics/social.h"

#include "platform/analytics/service_slot.h"
#include "platform/log/log.h"
#include "platform/time/frame_loop.h"

namespace platform {
namespace {
std::unique_ptr<SocialService>& Installed() { return detail::ServiceSlot<SocialService, LocalSocialService>(); }
}  // namespace

LocalSocialService::LocalSocialService() {
  frameHook_ = FrameLoop::AddHook(FramePhase::Input, [this] { OnFrame(); }, 200);
  resetHook_ = FrameLoop::AddResetHook([this] {
    starting_ = started_ = false;
    activations_ = 0;
    callbacks_.clear();
  });
}

LocalSocialService::~LocalSocialService() {
  // Both hooks capture `this`, so they must be gone before the object is.
  FrameLoop::RemoveHook(frameHook_);
  FrameLoop::RemoveHook(resetHook_);
}

void LocalSocialService::Start(std::function<void()> onStarted) {
  if (onStarted) callbacks_.push_back(std::move(onStarted));
  if (starting_ || started_) return;
  starting_ = true;
  log::Info("social: starting");
}

void LocalSocialService::OnFrame() {
  // The second case is a Start made after the service had started: no flag is raised, only a
  // callback waits.
  if (!starting_ && !(started_ && !callbacks_.empty())) return;
  if (starting_) {
    starting_ = false;
    started_ = true;
    log::Info("social: started");
  }
  // A callback may call Start again; what it adds runs on the next frame.
  std::vector<std::function<void()>> due;
  due.swap(callbacks_);
  for (auto& callback : due) callback();
}

void LocalSocialService::ReportAppActivation() {
  if (!started_) {
    log::Error("social: app activation reported before the service started; ignored");
    return;
  }
  ++activations_;
  log::Info("social: app activated");
}

SocialService& Social::Get() { return *Installed(); }

void Social::Use(std::unique_ptr<SocialService> service) {
  Installed().reset();
  Installed() = std::move(service);
}

}  // namespace platform
