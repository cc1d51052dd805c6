// The game's object layers and the one tag the physics code knows by name.
//
// Models: the 32 layers of SceneObject::layer(); the numbers and names the
// game's scenes and templates use are listed once, in kLayerTable below. The
// layer collision matrix itself lives in Physics (physics.h).
// Use: `obj.SetLayer(layers::kFloor)`, `LayerMask::Of(NameToLayer("Floor"))`.
//   Layer  Name           Meaning
//     0    "Default"      everything not placed elsewhere
//     5    "UI"           interface objects (previews in the interface)
//     9    "Floor"        walkable surfaces; ground rays look for this layer
//    10    "Wall"         vertical surfaces; the projectiles' wall probes
//    11    "Destructible" breakable props
//    12    "Glass"        glass props (objects tagged "Glass")
//    15    "InertGlass"   glass that does not set traps off
//    18    "EnemyBody"    enemy torso parts
//    19    "EnemyHead"    enemy heads
//    20    "EnemyLimb"    other enemy body parts
//    24    "Dissolved"    enemies being dissolved (ignored by hits)
//    26    "MainEnemy"    the collider on an enemy's root object
// Does not: enforce which layers collide (see Physics::IgnoreLayerCollision).
#pragma once

#include <string_view>

namespace platform {

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kUI = 5;
inline constexpr int kFloor = 9;
inline constexpr int kWall = 10;
inline constexpr int kDestructible = 11;
inline constexpr int kGlass = 12;
inline constexpr int kInertGlass = 15;
inline constexpr int kEnemyBody = 18;
inline constexpr int kEnemyHead = 19;
inline constexpr int kEnemyLimb = 20;
inline constexpr int kDissolved = 24;
inline constexpr int kMainEnemy = 26;
inline constexpr int kCount = 32;
}  // namespace layers

struct LayerName {
  int number;
  std::string_view name;
};

/// Every named layer, by number.
inline constexpr LayerName kLayerTable[] = {
    {layers::kDefault, "Default"},       {layers::kUI, "UI"},
    {layers::kFloor, "Floor"},           {layers::kWall, "Wall"},
    {layers::kDestructible, "Destructible"}, {layers::kGlass, "Glass"},
    {layers::kInertGlass, "InertGlass"}, {layers::kEnemyBody, "EnemyBody"},
    {layers::kEnemyHead, "EnemyHead"},   {layers::kEnemyLimb, "EnemyLimb"},
    {layers::kDissolved, "Dissolved"},   {layers::kMainEnemy, "MainEnemy"},
};

/// The tag of glass objects (traps and explosions look for it).
inline constexpr std::string_view kGlassTag = "Glass";

/// The number of the layer called `name`, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
/// The name of layer `layer`, or an empty view for an unnamed or invalid layer.
std::string_view LayerToName(int layer);

}  // namespace platform
