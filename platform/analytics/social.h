// Social: the social-network service the game starts and tells about app
// activations.
//
// Models: a service that starts once, says so through a completion callback,
// and takes app-activation reports once started. The local service logs each
// step ("social: starting", "social: started", "social: app activated") and
// completes its start on the next frame, on the main thread, from a
// FrameLoop hook. FrameLoop::ResetAll() returns it to "not started".
// Use:
//   Social::Get().Start([] { Social::Get().ReportAppActivation(); });
//   // on resume from a pause:
//   if (Social::Get().IsStarted()) Social::Get().ReportAppActivation();
// A phone build installs a forwarding service with Social::Use().
// Does NOT: log in, share or send anything anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class SocialService {
 public:
  virtual ~SocialService() = default;
  /// Starts the service; `onStarted` runs once it has started (later, on the
  /// main thread). A second Start while starting or started only adds the
  /// callback (run at once if already started, on the next frame).
  virtual void Start(std::function<void()> onStarted) = 0;
  virtual bool IsStarted() const = 0;
  /// Reports that the app became active; ignored (and logged) before start.
  virtual void ReportAppActivation() = 0;
};

class LocalSocialService final : public SocialService {
 public:
  LocalSocialService();
  ~LocalSocialService() override;

  void Start(std::function<void()> onStarted) override;
  bool IsStarted() const override { return started_; }
  void ReportAppActivation() override;
  /// Reports taken since start-up or the last reset (tests).
  int activationCount() const { return activations_; }

 private:
  void OnFrame();

  bool starting_ = false;
  bool started_ = false;
  int activations_ = 0;
  std::vector<std::function<void()>> callbacks_;
  std::uint64_t frameHook_ = 0;
  std::uint64_t resetHook_ = 0;
};

/// The process's social-network service (the local one until Use is called).
class Social {
 public:
  static SocialService& Get();
  static void Use(std::unique_ptr<SocialService> service);
};

}  // namespace platform
