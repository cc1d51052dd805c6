/*
 * The swap copies the pose from the animated skeleton to the ragdoll while the character is still
 * active, and only then exchanges which of the two is shown. EpicRagdoll builds on EnableRagdoll
 * and adds its pushes afterwards, so they act on the ragdoll in its copied pose.
 */
#include "characters/ragdoll.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "characters/player.h"
#include "fighter/follow.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using namespace platform;

namespace {

// The length test comes first because std::equal reads as many characters from the literal as the
// name has.
bool IsBallHand(const std::string& name) {
  return name.size() == 8 && std::equal(name.begin(), name.end(), "ballhand", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

void Ragdoll::Reflect(FieldVisitor& v) {
  Field(v, "graphicRender", graphicRender);
  Field(v, "character", character);
  Field(v, "ragdoll", ragdoll);
  Field(v, "originalHip", originalHip);
  Field(v, "ragdollHip", ragdollHip);
}

void Ragdoll::EnableRagdoll(Player& player) {
  if (Follow* camera = FollowingCamera(); camera && ragdollHip) camera->target = ragdollHip->transform();
  if (Rigidbody* body = player.rg.Get()) body->SetKinematic(true);
  if (originalHip && ragdollHip) {
    std::vector<Transform*> source = originalHip->GetComponentsInChildren<Transform>(true);
    // Bones are paired by index, so extra ones must go first. With hip, BallHand, leg against hip,
    // leg, the ragdoll's leg would otherwise take the placement of BallHand.
    std::erase_if(source, [](Transform* t) { return IsBallHand(t->sceneObject().name()); });
    const std::vector<Transform*> copy = ragdollHip->GetComponentsInChildren<Transform>(true);
    // If the two lists differ in length, the surplus bones at the end of the longer one are left
    // out.
    const std::size_t n = std::min(source.size(), copy.size());
    for (std::size_t i = 0; i < n; ++i) copy[i]->SetPositionAndRotation(source[i]->position(), source[i]->rotation());
  }
  // Detached before the character is hidden, since a ragdoll placed beneath it would be hidden
  // along with it.
  if (ragdoll) ragdoll->SetParent(nullptr, true);
  if (character) character->sceneObject().SetActive(false);
  if (ragdoll) ragdoll->sceneObject().SetActive(true);
}

void Ragdoll::EpicRagdoll(Player& player, bool epic, std::optional<Vec3> additionalForce) {
  EnableRagdoll(player);
  Rigidbody* hipBody = ragdollHip.Get();
  // Without a hip body the swap has still been made; only the pushes are skipped.
  if (!hipBody) return;
  if (epic) {
    const Transform& t = hipBody->transform();
    // One unit behind the hip and half a unit below it: a hip at (0, 1, 0) facing +z gives (0,
    // 0.5, -1), so the push goes forward and up.
    const Vec3 from = t.position() - t.forward() - Vec3(0.0f, 0.5f, 0.0f);
    hipBody->AddExplosionForce(kEpicForce, from, kEpicRadius, 1.0f, ForceMode::VelocityChange);
  }
  if (additionalForce) hipBody->AddForce(*additionalForce, ForceMode::VelocityChange);
}

void Ragdoll::ColorPlayer(const Color& color) {
  if (SkinnedMeshRenderer* r = graphicRender.Get()) r->material().SetColor("_Color", color);
  if (ragdoll)
    if (auto* r = ragdoll->GetComponentInChildren<SkinnedMeshRenderer>(true)) r->material().SetColor("_Color", color);
}
