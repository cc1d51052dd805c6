// TrapTrigger: a trap's working part (a collider, trigger or solid) that
// tells its trap what touched it. A trigger entered by an object on a layer
// of `layerTrigger`, or a collision with one, calls the trap's TriggerEffect
// with that object. A collision with a "Glass"-tagged object reports it too,
// unless it lies on layer 15 (glass that sets no trap off); a glass object
// whose layer is in the mask is thus reported twice.
// Does not: filter by anything but layer and tag; the trap decides the rest.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class Trap;

class TrapTrigger : public platform::Component {
 public:
  // Tuning values.
  /// The trap to notify.
  platform::Ref<Trap> currentTrap;
  /// Layers that set the trap's effect off.
  platform::LayerMask layerTrigger;

  std::string_view TypeName() const override { return "TrapTrigger"; }
  void Reflect(platform::FieldVisitor& v) override;

 protected:
  void OnTriggerEnter(platform::Collider& other) override;
  void OnContactEnter(const platform::Contact& contact) override;
};
