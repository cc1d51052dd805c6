// Condition: the status condition an enemy is in (frozen, shocked, carrying
// a dynamite, dissolving), on the enemy's root next to its Enemy.
//
// Holds what the enemy reads of it: which condition holds and whether a fan
// has thrown the enemy into the air (it dies when it lands).
// Does not (yet): start, run or end any condition; the booster projectiles'
// effects come with the conditions' own work.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

class Condition : public platform::Component {
 public:
  enum class ConditionType { None = 0, Freeze = 1, Shocked = 2, Dynamite = 3, Thanos = 4 };

  ConditionType conditionType = ConditionType::None;
  /// Thrown into the air by a fan: the next ground contact kills.
  bool isFly = false;

  std::string_view TypeName() const override { return "Condition"; }
  void Reflect(platform::FieldVisitor& v) override {
    Field(v, "conditionType", conditionType);
    Field(v, "isFly", isFly);
  }
};

KNIFELINE_ENUM_NAMES(Condition::ConditionType, "None", "Freeze", "Shocked", "Dynamite", "Thanos")
