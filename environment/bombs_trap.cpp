/*
 * Turns the first hit on a row into explosions spread over time. TriggerEffect finds the hit
 * bomb's list index and starts routines that step the index one way until it leaves the list. They
 * go through ExplodeAt, which ignores bad indices and bombs that are missing or already exploded,
 * so the chains need no such checks of their own.
 */
#include "environment/bombs_trap.h"

#include "environment/explosion_item.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

void BombsTrap::Reflect(FieldVisitor& v) {
  Trap::Reflect(v);
  Field(v, "delayExplosion", delayExplosion);
  Field(v, "bombs", bombs);
}

int BombsTrap::IndexOf(const SceneObject& target) const {
  const ExplosionItem* bomb = target.GetComponent<ExplosionItem>();
  if (!bomb) return -1;
  for (std::size_t i = 0; i < bombs.size(); ++i)
    if (bombs[i].Get() == bomb) return static_cast<int>(i);
  return -1;
}

void BombsTrap::ExplodeAt(int index) {
  if (index < 0 || index >= static_cast<int>(bombs.size())) return;
  ExplosionItem* bomb = bombs[static_cast<std::size_t>(index)].Get();
  if (!bomb || bomb->exploded) return;  // gone already
  bomb->SetEnabled(true);
  bomb->OnExplosionItem(bomb->transform().position());
}

void BombsTrap::TriggerEffect(SceneObject& target) {
  if (isDetected) return;
  isDetected = true;
  const int i = IndexOf(target);
  log::Info("{}", i);
  if (i < 0) {
    // Not on the row's list: it goes off alone, and the row follows in order.
    if (ExplosionItem* bomb = target.GetComponent<ExplosionItem>()) bomb->OnExplosionItem(bomb->transform().position());
    StartRoutine(*this, ChainExplosionForward(0, delayExplosion));
    return;
  }
  ExplodeAt(i);
  // With five bombs, a hit on index 2 and a delay of 0.4 s, bombs 1 and 3 follow at 0.4 s, 0 and 4
  // at 0.8 s.
  StartRoutine(*this, ChainExplosionForward(i + 1, delayExplosion));
  StartRoutine(*this, ChainExplosionBack(i - 1, delayExplosion));
}

Routine BombsTrap::ChainExplosionForward(int index, float delay) { return Chain(index, 1, delay); }
Routine BombsTrap::ChainExplosionBack(int index, float delay) { return Chain(index, -1, delay); }

Routine BombsTrap::Chain(int index, int step, float delay) {
  for (int s = index; s >= 0 && s < static_cast<int>(bombs.size()); s += step) {
    // The pause comes before each bomb, so one already gone still takes up its turn.
    co_await WaitRealtime(delay);
    ExplodeAt(s);
  }
}
