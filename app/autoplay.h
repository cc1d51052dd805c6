// Autoplay: a bot that plays the game as a player would, stage after stage,
// for demonstrations and long soak runs (`knifeline --autoplay`).
//
// It acts only through taps on the screen, paced like a person (a short
// reaction at each new sight, a quarter to four tenths of a second between
// throws): the start control, then enemies' heads (or bodies, when the head
// is hidden) and the boss's drones as they show through the game camera,
// only when a cast through the tapped pixel would meet that target first and
// the line of fire keeps well clear of every hostage (when no target allows
// that, any part of an enemy, arms and legs too, with a narrow margin). At the
// end of a stage it declines a revive offer and taps the continue or retry
// button; when the end-of-stage screen offers
// neither, it reloads the game scene as a finished stage does. It logs one
// line per stage: "autoplay: stage N NAME win|lose in S s".
// Reads the game's state to decide; never moves, kills or scores anything
// itself. Deterministic for a given seed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/math/random.h"
#include "platform/math/types.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

class Hostage;
class User;

namespace knifeline {

class Autoplay {
 public:
  /// Names of the end-of-stage buttons the bot taps.
  static constexpr const char* kStartButton = "PlayButton";
  static constexpr const char* kContinueButton = "ContinueButton";
  static constexpr const char* kRetryButton = "RetryButton";
  static constexpr const char* kReviveDeclineButton = "ReviveDeclineButton";
  /// The rating prompt's close button, over the start screen after two wins.
  static constexpr const char* kRateUsCloseButton = "RateUsClose";
  static constexpr const char* kChestRoomDeclineButton = "NoThanks";

  /// `stages`: stop after that many stage results (none: play on).
  Autoplay(std::uint64_t seed, std::optional<int> stages);

  /// Looks at the game and taps when it is time; once per frame.
  void AfterFrame();
  /// True once the stage limit is reached.
  bool done() const { return done_; }
  int stagesPlayed() const { return played_; }

 private:
  enum class Phase { WaitStart, Running, Ended };

  void WaitForStart(User& user, double now);
  void Play(User& user, double now);
  void AfterStage(User& user, double now);
  /// A tap at the pixel where the interface element `name` shows; false
  /// when no such element is active.
  bool TapButton(const char* name);
  /// The drawn boxes of the living hostages this frame, measured on first
  /// use (most looks find no target in sight and never need them).
  const std::vector<platform::Bounds>& HostageBoxes();
  /// The pixel to tap for the best target in view, if any, with the line of
  /// fire kept `clearance` metres off every hostage (their drawn boxes).
  std::optional<platform::Vec2> PickTarget(User& user, float clearance);
  /// True when the tap's cast through `screen` (the pixel of `aim`) meets
  /// `owner` first; remembered for the rest of the look, so the second,
  /// tighter pass casts only where the first did not.
  bool TapMeets(platform::Camera& camera, platform::Vec3 screen, const platform::SceneObject& owner,
                platform::Vec3 aim, platform::LayerMask mask);

  platform::Random random_;
  std::optional<int> limit_;
  bool done_ = false;
  int played_ = 0;

  Phase phase_ = Phase::WaitStart;
  platform::Ref<User> user_;    ///< the scene load being played
  double nextTap_ = -1.0;       ///< unscaled seconds; < 0 until a reaction is scheduled
  bool sawTarget_ = false;      ///< a target was in view at the last look
  int aliveAtLastLook_ = -1;    ///< living enemies and drones at the last look
  int throwsSinceKill_ = 0;      ///< throws since that number last changed
  // The stage being played.
  int stageIndex_ = 0;
  std::string stageName_;
  // The stage's hostages, listed once when the run begins (they are all
  // placed by then), and their boxes for the current look.
  std::vector<platform::Ref<Hostage>> hostages_;
  std::vector<platform::Bounds> hostageBoxes_;
  bool hostageBoxesMeasured_ = false;
  struct SeenCast {
    platform::Vec3 aim;
    const platform::SceneObject* owner;
    bool meets;
  };
  std::vector<SeenCast> casts_;  ///< this look's casts
  double runStart_ = 0.0;
  double endedAt_ = 0.0;
  double lastButtonSeen_ = 0.0;
};

}  // namespace knifeline
