// AI: the driver of one enemy, on the enemy's root next to its Enemy.
//
// Each physics step, while a stage runs and the enemy is not static: within
// distanceFindPlayer and farther than 2 m from the chased character (and
// neither knocked down nor paused) it walks the enemy's root body towards
// it, turns the pelvis smoothly to face it (tipped forward, its up axis to
// the ground, as the ragdoll body is built) and pulls the pelvis after the
// root body; closer than 2 m it attacks. The pull is off while a standing
// enemy is in the air. A knocked-down enemy's root body stays where it is;
// a dead one gets no ground checks. Each step starts with the enemy's
// dormancy check (see enemy.h); a dormant enemy's root does not walk. Each
// frame a standing enemy with no ground under it runs its 3-second no-floor
// timer.
// The level copies isStatic and distanceFindPlayer when it swaps an enemy
// for a location template.
// Does not: find paths around obstacles (it walks straight at its target).
#pragma once

#include "characters/enemy.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class AI : public platform::Component {
 public:
  /// The enemy on the same object, found when created.
  platform::Ref<Enemy> host;
  /// The enemy never chases and never attacks (tuning value).
  bool isStatic = false;
  /// Chase radius, metres (tuning value).
  float distanceFindPlayer = 15.0f;
  /// State of the smoothed pelvis turn, kept between steps.
  platform::Vec4 refRotation{0.0f};

  /// Smoothing time of the pelvis turn, seconds.
  static constexpr float kTurnSmoothing = 0.1f;
  /// Seconds without floor before a standing enemy falls over.
  static constexpr float kNoFloorSeconds = 3.0f;

  std::string_view TypeName() const override { return "AI"; }
  void Reflect(platform::FieldVisitor& v) override {
    Field(v, "isStatic", isStatic);
    Field(v, "distanceFindPlayer", distanceFindPlayer);
  }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnUpdate() override;

 private:
  void Chase(Enemy& enemy);
};
