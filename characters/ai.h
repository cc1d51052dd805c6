// AI: the driver of one enemy, on the enemy's root next to its Enemy.
//
// Holds the behaviour settings the designers give each enemy and that the
// level copies when it swaps an enemy for a location template: whether the
// enemy stays where it stands and how near the Fighter must come before it
// gives chase.
// Does not (yet): steer, chase or attack; the per-step driving comes with the
// enemy's own work.
#pragma once

#include "characters/enemy.h"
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

  std::string_view TypeName() const override { return "AI"; }
  void Reflect(platform::FieldVisitor& v) override {
    Field(v, "isStatic", isStatic);
    Field(v, "distanceFindPlayer", distanceFindPlayer);
  }

 protected:
  void OnCreate() override { host = GetComponent<Enemy>(); }
};
