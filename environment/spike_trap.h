// SpikeTrap: a bed of spikes that shoots up out of the floor when fired and
// sinks back. Fired, its collider (the first one on the trap or below it,
// off until then) comes on; after `delayStart` the camera shakes, "spike_end"
// plays and the spike rises to local Y `upPos` in `timeUp`; the collider goes
// off at the top, and after `delayUp` the spike sinks back in 2 × `timeUp`.
// Then it is ready again, unless one-use. All of it keeps real-time pace.
// An enemy it touches that is still alive takes 8 damage and a push.
// Does not: hurt anything but enemies.
#pragma once

#include <string>

#include "environment/trap.h"
#include "platform/math/types.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

class SpikeTrap : public Trap {
 public:
  // Tuning values.
  platform::Ref<platform::Transform> spike;
  float timeUp = 0.3f;
  float delayUp = 0.0f;
  /// Ease of the rise and the fall, by name.
  std::string curveUp = "Linear";
  /// The push on a touched enemy's pelvis (world axes, newton seconds).
  platform::Vec3 forceToTarget{0.0f};
  /// Local Y of the raised spike.
  float upPos = 1.0f;

  // State.
  platform::Ref<platform::Collider> spikeCollider;
  platform::Vec3 downPos{0.0f};

  static constexpr float kDamage = 8.0f;

  std::string_view TypeName() const override { return "SpikeTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  void GetSettings() override;
  void ActivateTrap() override;
  void TriggerEffect(platform::SceneObject& target) override;

 protected:
  void OnStart() override;

 private:
  void Rise();
};
