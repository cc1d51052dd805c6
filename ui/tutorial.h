// Tutorial: the hints shown on the stage until the player's first tap of a
// run (the tapping hand, the stage's start sign).
//
// At start it takes the stage's start sign as one more hint. HideAll puts
// every hint away for the rest of the scene; calling it again does nothing.
// Does not: animate the hints (each hint animates itself), or decide when
// to hide them (the touch input does).
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class Tutorial : public platform::Component {
 public:
  /// The hint objects (tuning value); the start sign joins them at start.
  std::vector<platform::Ref<platform::SceneObject>> hints;
  /// Some hint is showing.
  bool running = true;

  std::string_view TypeName() const override { return "Tutorial"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Deactivates every hint.
  void HideAll();

 protected:
  void OnStart() override;
};
