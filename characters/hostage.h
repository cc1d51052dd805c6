// Hostage: an animated character placed among the enemies, to be rescued.
//
// While the stage runs and it is alive, each frame it looks for living
// enemies within `radius` among the level's living enemies (no scene scan);
// with none near it counts as saved once: the help sign shrinks, the reward
// sign grows, the animator gets "Save", the face smiles 0.3 s later with the
// "hostage_save" sound, and the level lists it for the walk to the transport.
// A knife kills it unless a protection holds (the tuning's god mode, the
// head-shots-only booster, the calculated throw: then the knife just
// vanishes): the body turns grey and falls as a ragdoll pushed by the knife,
// the signs shrink, the game slows when a revive can be offered, and 0.8 s
// (real time) later the revive offer opens. A booster projectile brings a
// dead hostage back, as the revive does; at the finish the level walks it to
// the transport ("Freedom", then "Jump").
// Does not: move by itself, fight, or decide when the stage is lost.
#pragma once

#include <vector>

#include "fighter/shell_contracts.h"
#include "platform/math/types.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

namespace platform {
class Animator;
class Collider;
class Material;
class MeshRenderer;
class Rigidbody;
}  // namespace platform

class Hostage : public platform::Component, public IDamageable {
 public:
  enum class TypeHostage { Male = 0, Female = 1 };

  // Tuning values, set in the hostage's template.
  TypeHostage typeHostage = TypeHostage::Male;
  /// Reward sign shown once the hostage is saved.
  platform::Ref<platform::SceneObject> reward;
  /// Call-for-help sign shown while the hostage waits.
  platform::Ref<platform::SceneObject> help;
  /// Triggers "Save", "Freedom" and (from the level) "Jump".
  platform::Ref<platform::Animator> anim;
  /// Face material of a saved hostage, and the face renderer.
  platform::AssetRef<platform::Material> faceSave;
  platform::Ref<platform::MeshRenderer> face;
  /// The body's renderers; their material's "_Grayscale" greys a dead body.
  std::vector<platform::Ref<platform::MeshRenderer>> mesh;
  /// The body parts: kinematic while the hostage is alive and animated.
  std::vector<platform::Ref<platform::Rigidbody>> rgSegments;
  /// Radius of the enemy check, metres.
  float radius = 0.0f;

  // State.
  /// Root colliders of the living enemies within `radius` in the last check.
  std::vector<platform::Ref<platform::Collider>> nearbyEnemies;
  bool isSaved = false;
  bool isDead = false;

  static constexpr float kSaveFaceDelay = 0.3f;
  static constexpr float kSlowmotionDelay = 0.05f;
  static constexpr float kReviveOfferDelay = 0.8f;
  /// "_Grayscale" of a dead body, and of a revived one.
  static constexpr float kDeadGrey = 3.0f;
  static constexpr float kRevivedGrey = 1.0f;

  std::string_view TypeName() const override { return "Hostage"; }
  void Reflect(platform::FieldVisitor& v) override;

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;
  /// Brings a dead hostage back; a living one is left as it is.
  void Revive();
  /// The level walks the hostage to the transport: the reward sign goes.
  void OnFinish();

  /// Whether a knife would vanish on a hostage now instead of killing it.
  static bool IsProtected();

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void CheckEnemies();
  void Save();
  void SetGrey(float value);
  /// Body parts still (zero velocity), kinematic or free.
  void HoldBody(bool kinematic);
  platform::Routine SmileLater();
  platform::Routine DeathSequence(bool reviveReady);

  /// The parts' local placement in the template, for a revived body.
  struct RestPose {
    platform::Vec3 position;
    platform::Quat rotation;
  };
  std::vector<RestPose> restPoses_;
};

KNIFELINE_ENUM_NAMES(Hostage::TypeHostage, "Male", "Female")
