// Settings: the game-wide tuning values, one data file read once at start
// (assets/Resources/Settings/GameSettings.asset) and reached as
// User.instance.settings. Designers fill it in; the game only reads it.
// A field the file leaves out keeps the default below.
#pragma once

#include <vector>

#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/reflect.h"

namespace platform {
class Material;
class Template;
}  // namespace platform

namespace HyperCasual::Core {

enum class LocationType { Classic = 0, City = 1, Beach = 2, Moon = 3, Volcano = 4 };
KNIFELINE_ENUM_NAMES(LocationType, "Classic", "City", "Beach", "Moon", "Volcano")

class Settings {
 public:
  /// Knock-back of a knife hit on a body part: velocity change of
  /// (direction x, up, direction z) × force, by the part's layer.
  struct EnemyForce {
    float bodyForceUp = 0.0f;
    float bodyForce = 0.0f;
    float headForceUp = 0.0f;
    float headForce = 0.0f;
    float otherBodyForce = 0.0f;
    void Reflect(platform::FieldVisitor& v);
  };

  struct EnemyPreset {
    LocationType locationType = LocationType::Classic;
    std::vector<platform::AssetRef<platform::Template>> standartEnemies;
    std::vector<platform::AssetRef<platform::Template>> bigEnemies;
    void Reflect(platform::FieldVisitor& v);
  };

  struct HostagePreset {
    LocationType locationType = LocationType::Classic;
    platform::AssetRef<platform::Template> maleHostage;
    platform::AssetRef<platform::Template> femaleHostage;
    void Reflect(platform::FieldVisitor& v);
  };

  struct StageStyle {
    platform::Color fogColor{0.0f, 0.0f, 0.0f, 0.0f};
    float fogDensity = 0.004f;
    platform::AssetRef<platform::Material> skyBox;
    platform::AssetRef<platform::Material> waterMaterial;
    void Reflect(platform::FieldVisitor& v);
  };

  /// Offsets of the following camera (degrees for the rotation).
  struct CameraPreset {
    platform::Vec3 position{0.0f};
    platform::Vec3 rotation{0.0f};
    platform::Vec3 feverModeCamera{0.0f};
    void Reflect(platform::FieldVisitor& v);
  };

  bool debug = false;
  bool hostageGodMode = false;
  bool debugImposter = false;
  float moveDuration = 0.0f;          ///< seconds to the next waypoint
  float cameraRotationSmooth = 0.0f;  ///< seconds
  float shellSpeed = 0.0f;            ///< knife speed, units per second
  float delayThrow = 0.0f;            ///< seconds from command to release
  platform::AnimationCurve SlowMotionCurve;
  platform::LayerMask pierceMask;
  platform::LayerMask hitMask;
  platform::LayerMask wallMask = platform::LayerMask::Of(10);
  float shellRotateSpeed = 0.0f;  ///< seconds per full turn in flight
  float speedRgEnemy = 0.0f;      ///< units per second
  float speedEnemyMove = 0.0f;
  float rangeCheckGround = 0.0f;  ///< units
  platform::LayerMask groundMask;
  float dynamiteForce = 0.0f;
  float dynamiteRadius = 0.0f;
  EnemyForce enemyForce;
  platform::AssetRef<platform::Template> BoosterOnlyHeadshotsFire;
  platform::AssetRef<platform::Template> BoosterFrostExplosion;
  std::vector<platform::AssetRef<platform::Template>> hitParticles;
  std::vector<StageStyle> styles;
  std::vector<EnemyPreset> enemyPresets;
  std::vector<HostagePreset> hostagePreset;
  std::vector<platform::Color> debugEnemyColors;
  std::vector<CameraPreset> presets;

  void Reflect(platform::FieldVisitor& v);

  /// Makes Settings loadable by resource path ("Settings/GameSettings").
  static void RegisterLoader();
};

}  // namespace HyperCasual::Core
