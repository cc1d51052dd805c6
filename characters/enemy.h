// Enemy: a character that stands among the stage's obstacles and blocks the
// route's enemy waypoints until it is dead.
//
// This is the part of the enemy that the level and the route rely on: its
// size class (the level swaps ordinary and big enemies for the location's own
// templates), the waypoints whose lists hold it, and its death, which counts
// the kill on the level, drops it from the level's list of living enemies and
// takes its root collider (layer 26) off each of its waypoints' lists, so the
// Fighter may move on.
// An enemy template carries on its root the Enemy, its AI and a collider on
// layer 26.
// Does not (yet): chase, attack, take hits, fall as a ragdoll or get up; that
// behaviour comes with the enemy's own work.
#pragma once

#include <vector>

#include "characters/player.h"
#include "platform/scene/reflect.h"

class Enemy : public Player {
 public:
  enum class EnemyType { classic = 0, big = 1 };

  /// Size class (tuning value).
  EnemyType enemyType = EnemyType::classic;
  /// Waypoints whose enemy lists hold this enemy; filled by the waypoints.
  std::vector<platform::Ref<platform::SceneObject>> waypoints;

  /// Layer of an enemy's root collider, the one the waypoints list.
  static constexpr int kRootLayer = 26;

  std::string_view TypeName() const override { return "Enemy"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Dies once: leaves its waypoints' lists and reports the kill to the level.
  void Dead() override;
};

KNIFELINE_ENUM_NAMES(Enemy::EnemyType, "classic", "big")
