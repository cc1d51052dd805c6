// Helycopter: the vehicle waiting at the end of a stage, a helicopter or a
// space ship. While the stage runs it idles (spinning rotors, or a trembling
// hull); when the stage is won it takes off and, shortly after the take-off
// starts, reports the win to User. It also carries the points the rescued
// hostages walk to and jump to when they board it.
//
// Take-off happens once: the finish of a boss stage and the last hostage's
// jump may both ask for it, and the second request is ignored.
// Does not: move along the route, collide, or take hits.
#pragma once

#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

namespace platform {
class ParticleSystem;
}

class Helycopter : public platform::Component {
 public:
  enum class TransportType { Helycopter = 0, SpaceShip = 1 };

  // Tuning values, set in the vehicle's template.
  TransportType transportType = TransportType::Helycopter;
  /// The hull: the space ship's trembles; the Fighter aims at it when nothing else is left.
  platform::Ref<platform::SceneObject> body;
  /// The helicopter's two main rotors, turning opposite ways.
  std::vector<platform::Ref<platform::SceneObject>> vanesUp;
  /// The helicopter's tail rotor (turns about its own Z axis).
  platform::Ref<platform::SceneObject> vaneBack;
  /// Parent of the boarding points the hostages jump to (read by the level).
  platform::Ref<platform::SceneObject> parentTpPoints;
  /// Parent of the hostages' check points: [0] walk to, [1] jump to.
  platform::Ref<platform::SceneObject> parentHsPoints;
  /// The space ship's door, open above its closed place (local Y 0).
  platform::Ref<platform::SceneObject> door;
  /// The space ship's engine flames: idle at rate 0, lit at take-off.
  std::vector<platform::Ref<platform::ParticleSystem>> fireFXs;

  /// The stage's vehicle; set when it is created, cleared when it goes.
  static inline Helycopter* instance = nullptr;

  /// Seconds climbed over, metres climbed, and the wait before the climb.
  static constexpr float kLiftSeconds = 2.0f;
  static constexpr float kLiftHeight = 25.0f;
  static constexpr float kLiftDelay = 1.1f;
  /// Seconds from take-off to the win report.
  static constexpr float kReportDelay = 0.2f;
  /// Particles per second of each flame once the space ship takes off.
  static constexpr float kFlameRate = 40.0f;

  std::string_view TypeName() const override { return "Helycopter"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Takes off and finishes the stage; only the first call does anything.
  void OnFly();
  /// Waits `delay` seconds of game time, then reports the win with the finish screen.
  platform::Routine Fly(float delay);

  /// OnFly has been called.
  bool isFlying() const { return flying_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void StartIdle();
  /// The climb and the win report, shared by both kinds of vehicle.
  void LiftOff();

  bool flying_ = false;
};

KNIFELINE_ENUM_NAMES(Helycopter::TransportType, "Helycopter", "SpaceShip")
