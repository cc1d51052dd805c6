/*
 * Lays out a branch of the interface at once by walking it depth first, each parent before its
 * children.
 */
#include "platform/ui/layout_rebuilder.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
void Rebuild(SceneObject& object) {
  // An inactive object ends the descent, while a disabled group is merely passed over.
  if (!object.activeInHierarchy()) return;
  if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled()) group->SetLayout();
  for (const auto& child : object.children()) Rebuild(*child);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect.sceneObject()); }

}  // namespace platform
