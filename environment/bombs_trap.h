// BombsTrap: a row of bombs that goes off one after another.
//
// The bombs are ExplosionItems of type Trap under this trap, listed in
// `bombs` in chain order. The first hit on any of them explodes it at once
// and starts two chains outwards along the list, one bomb every
// `delayExplosion` seconds of real time in each direction, so a hit in the
// middle runs both ways at the same pace. The row goes off once a stage:
// later hits do nothing. A bomb already gone (the weight set it off) is
// passed over; a hit bomb missing from the list goes off alone and the
// whole row follows from its first bomb.
// A button that lists the trap only clears `isReady`; it never re-arms.
// Does not: move anything, or explode bombs that are not in its list.
#pragma once

#include <vector>

#include "environment/trap.h"
#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

class ExplosionItem;

class BombsTrap : public Trap {
 public:
  // Tuning values.
  /// Real-time pause between two explosions of a chain, seconds.
  float delayExplosion = 0.4f;
  /// The bombs in chain order.
  std::vector<platform::Ref<ExplosionItem>> bombs;

  // State.
  /// The chain has been set off (it runs once).
  bool isDetected = false;

  std::string_view TypeName() const override { return "BombsTrap"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// A bomb of the row (`target`, the bomb's object) was hit.
  void TriggerEffect(platform::SceneObject& target) override;
  platform::Routine ChainExplosionForward(int index, float delay);
  platform::Routine ChainExplosionBack(int index, float delay);

  /// Position of `target`'s bomb in `bombs`, or -1.
  int IndexOf(const platform::SceneObject& target) const;

 private:
  void ExplodeAt(int index);
  platform::Routine Chain(int index, int step, float delay);
};
