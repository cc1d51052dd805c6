// Hostage: a character placed among the enemies, to be rescued.
//
// This is the part of the hostage that the level relies on: its type (the
// level re-creates a hostage from the location's male or female template),
// the radius of its enemy check (copied onto the re-created hostage), and the
// finish hook the level calls when it walks the rescued hostages to the
// transport, which puts the reward sign away.
// Does not (yet): check for enemies, count itself saved, die from a knife or
// revive; that behaviour comes with the hostage's own work.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class Hostage : public platform::Component {
 public:
  enum class TypeHostage { Male = 0, Female = 1 };

  // Tuning values, set in the hostage's template.
  TypeHostage typeHostage = TypeHostage::Male;
  /// Reward sign shown once the hostage is saved.
  platform::Ref<platform::SceneObject> reward;
  /// Radius of the enemy check, metres.
  float radius = 0.0f;

  // State.
  bool isSaved = false;
  bool isDead = false;

  std::string_view TypeName() const override { return "Hostage"; }
  void Reflect(platform::FieldVisitor& v) override {
    Field(v, "typeHostage", typeHostage);
    Field(v, "reward", reward);
    Field(v, "radius", radius);
  }

  /// The level walks the hostage to the transport: the reward sign goes.
  void OnFinish() {
    if (reward) reward->SetActive(false);
  }
};

KNIFELINE_ENUM_NAMES(Hostage::TypeHostage, "Male", "Female")
