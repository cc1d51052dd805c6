// Equipmentizer: re-binds a skinned mesh (a piece of clothing or equipment)
// to another character's skeleton, bone by bone by name.
//
// Equip(target) maps the names of the target renderer's bones (a later bone
// of the same name wins) and gives the own renderer, for each of its bones in
// order, the target's bone of that name. At the first name the target lacks
// it logs "Unable to map bone "NAME" to target skeleton." and stops: that
// bone and the ones after it are left unbound. The own renderer takes the new
// bone list either way.
// Does not: move the mesh or its bind poses, or bind by anything but names.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class SkinnedMeshRenderer;
}

class Equipmentizer : public platform::Component {
 public:
  std::string_view TypeName() const override { return "Equipmentizer"; }

  /// Binds the skinned mesh renderer on this object to `TargetMeshRenderer`'s bones.
  void Equip(const platform::SkinnedMeshRenderer& TargetMeshRenderer);
};
