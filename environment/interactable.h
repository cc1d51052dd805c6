// Interactable: a small stage prop of one of three kinds.
//
// Destructible: an intact model (`box`, with `boxCollider`) and a hidden set
// of loose pieces (`destroyedBox`, the rigid bodies `destroyedBoxPart`).
// BreakObject swaps them: the model goes, the pieces are let loose with a
// small random blast and spin and go 15 s later, the break sound plays, and
// a glass floor's `supportRg` drops away so whatever stood on it falls. On
// the moon the pieces drift instead of falling (glass floats upwards). A
// knife breaks a box (and is destroyed); glass takes `glassHP` hits, each
// knife sticking in the pane. Explosions, the falling weight and the
// dynamite's blast (as an IBreakable) break it through BreakObject directly.
// A prop breaks once.
// Coin: spins on the spot; the first character (Fighter, enemy or boss)
// whose collider enters its trigger earns the player one coin, the sparkle
// plays and the coin shrinks away. The Fighter has no collider of its own
// (one more object would reorder the physics pairs of every stage), so a coin
// also checks, each frame, whether the Fighter's body (an upright capsule of
// kFighterRadius round its feet-to-head line) reaches into its trigger.
// Trigger: a trigger volume; a collider of `triggerMask` entering it, and at
// every physics step while it stays inside, fires `onTriggerEnter` and
// switches on the designer's `activateOnTrigger` objects.
// Every kind removes itself once 15 m behind the player's character or below
// a height of -30.
// Does not: break a Coin or Trigger prop (hits on them change nothing), or
// collect a coin itself (User.AddCoins credits it and shows the popup).
#pragma once

#include <string>
#include <vector>

#include "fighter/shell_contracts.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

namespace platform {
class BoxCollider;
class Collider;
class ParticleSystem;
class Rigidbody;
class SceneObject;
}  // namespace platform
class AnimationItem;

class Interactable : public platform::Component, public IDamageable, public IBreakable {
 public:
  enum class InteractableType { Trigger = 0, Coin = 1, Destructible = 2 };

  // Tuning values, set in the template.
  InteractableType myType = InteractableType::Destructible;
  /// Trigger kind: the layers that set it off.
  platform::LayerMask triggerMask;
  /// Trigger kind: objects switched on each time it fires.
  std::vector<platform::Ref<platform::SceneObject>> activateOnTrigger;
  /// Coin kind: the pick-up sparkle, detached and played on pick-up.
  platform::Ref<platform::ParticleSystem> effect;
  /// The intact model.
  platform::Ref<platform::SceneObject> box;
  /// Break sound; "hit_glass" also lifts the pieces on the moon.
  std::string audioClipKey;
  /// Append "1" or "2", at random, to the break sound's key.
  bool isRandomClip = false;
  platform::Ref<platform::BoxCollider> boxCollider;
  /// Parent of the loose pieces, inactive until the break.
  platform::Ref<platform::SceneObject> destroyedBox;
  std::vector<platform::Ref<platform::Rigidbody>> destroyedBoxPart;
  /// When false, a break stops the colour pulses of `animationItems`.
  bool isUseAnimation = false;
  /// Glass: knives stick in it and it takes `glassHP` hits.
  bool isGlass = false;
  int glassHP = 1;
  std::vector<platform::Ref<AnimationItem>> animationItems;
  /// A glass floor held up by `supportRg`, which drops when it breaks.
  bool isGlassFloor = false;
  platform::Ref<platform::Rigidbody> supportRg;

  // State.
  /// A coin has been collected.
  bool isDone = false;
  /// Broken already (a second break does nothing).
  bool isBroken = false;

  /// Fired by the Trigger kind (for code that binds to it).
  platform::Event<> onTriggerEnter;

  /// Behind the player's character by more than this, or below kFallHeight, it goes.
  static constexpr float kBehindDistance = 15.0f;
  static constexpr float kFallHeight = -30.0f;
  /// Lifetime of the loose pieces, seconds.
  static constexpr float kPieceSeconds = 15.0f;
  /// A dropped glass-floor support goes after this long, seconds.
  static constexpr float kSupportSeconds = 7.0f;
  /// A collected coin shrinks away over this long, seconds.
  static constexpr float kCoinShrinkSeconds = 0.3f;
  /// The Fighter's body as a coin sees it: radius and height, metres.
  static constexpr float kFighterRadius = 0.45f;
  static constexpr float kFighterHeight = 1.8f;

  std::string_view TypeName() const override { return "Interactable"; }
  void Reflect(platform::FieldVisitor& v) override;

  void TakeHit(platform::Transform& targetHit, Shell& shell) override;
  void TakeHitBuster(platform::Transform& targetHit, platform::SceneObject& shellObj, IShell& shell) override;

  /// Breaks the prop; `playSound` false lets a caller break several with one sound.
  /// A blast reaches it here too; coins and triggers ignore it.
  void BreakObject(bool playSound) override;
  void UseAnumation();
  void UseSupport();
  /// Removes the prop once far behind or far below.
  void ChekDestroy();
  /// Coin kind: collects the coin when the Fighter's body reaches its trigger.
  void CheckFighter();

  bool IsDestructible() const { return myType == InteractableType::Destructible; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;

 private:
  /// Glass counts a hit down; true once it has none left.
  bool CountGlassHit();
  void FireTrigger();
  void CollectCoin();
};

KNIFELINE_ENUM_NAMES(Interactable::InteractableType, "Trigger", "Coin", "Destructible")
