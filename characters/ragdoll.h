// Ragdoll: swaps an animated character for a ragdoll copy in the same pose,
// optionally throwing it, and tints both.
//
// The character (its root `character`, skinned `graphicRender`, hip bone
// `originalHip`) and the ragdoll copy (root `ragdoll`, inactive until used,
// hip body `ragdollHip`) are set in the template. EnableRagdoll has the game
// camera follow the ragdoll's hip, makes the player's own body kinematic,
// copies every bone's world placement onto the ragdoll's bones, matched by
// their order under the two hips (source bones named "BallHand", in any
// letter case, are left out, so the copy need not have them), then detaches
// the ragdoll from its parent, hides the character and shows the ragdoll.
// EpicRagdoll does the same and throws the hip: an explosion push from just
// behind and below it, and an optional extra velocity change.
// The camera is reached through FollowingCamera(), a hook the game fills in
// where its interface root offers the following camera; the base has none.
// Does not: match bones by name (order only), or bring the character back.
#pragma once

#include <optional>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Rigidbody;
class SkinnedMeshRenderer;
}  // namespace platform
class Follow;
class Player;

class Ragdoll : public platform::Component {
 public:
  // Set in the template.
  platform::Ref<platform::SkinnedMeshRenderer> graphicRender;
  platform::Ref<platform::Transform> character;
  platform::Ref<platform::Transform> ragdoll;
  platform::Ref<platform::Transform> originalHip;
  platform::Ref<platform::Rigidbody> ragdollHip;

  /// Explosion push of EpicRagdoll: velocity change (m/s) and radius (m).
  static constexpr float kEpicForce = 50.0f;
  static constexpr float kEpicRadius = 10.0f;

  std::string_view TypeName() const override { return "Ragdoll"; }
  void Reflect(platform::FieldVisitor& v) override;

  void EnableRagdoll(Player& player);
  void EpicRagdoll(Player& player, bool epic, std::optional<platform::Vec3> additionalForce = std::nullopt);
  /// "_Color" of the character's material and of the ragdoll's first skinned mesh.
  void ColorPlayer(const platform::Color& color);

 protected:
  /// The game camera's follower, which is turned to the ragdoll's hip.
  virtual Follow* FollowingCamera() { return nullptr; }
};
