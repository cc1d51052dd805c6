/*
 * Moves the skinned mesh on this object onto another renderer's skeleton by matching bone names,
 * so that it follows that skeleton's movement.
 */
#include "characters/equipmentizer.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene_object.h"

using namespace platform;

void Equipmentizer::Equip(const SkinnedMeshRenderer& TargetMeshRenderer) {
  SkinnedMeshRenderer* own = GetComponent<SkinnedMeshRenderer>();
  if (!own) return;
  std::unordered_map<std::string, Ref<Transform>> byName;
  // When two target bones share a name, the later one is used.
  for (const Ref<Transform>& bone : TargetMeshRenderer.bones)
    if (bone) byName[bone->sceneObject().name()] = bone;
  // Filled in the mesh's own bone order, because skin weights refer to bones by index.
  std::vector<Ref<Transform>> bound(own->bones.size());
  for (std::size_t i = 0; i < own->bones.size(); ++i) {
    const Ref<Transform>& bone = own->bones[i];
    const std::string name = bone ? bone->sceneObject().name() : std::string();
    auto found = byName.find(name);
    if (found == byName.end()) {
      log::Info("Unable to map bone \"{}\" to target skeleton.", name);
      break;
    }
    bound[i] = found->second;
  }
  own->bones = std::move(bound);
}
