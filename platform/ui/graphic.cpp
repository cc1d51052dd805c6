/*
 * Supplies what drawable interface elements share: the final colour, the rect, and a mesh kept
 * between calls. CachedMesh gathers the derived class's inputs through MeshInputs and runs
 * BuildMesh again when they differ from those of the kept mesh. Group and mask lookups go through
 * per-object caches.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Graphic::Reflect(FieldVisitor& v) {
  ColorField(v, "color", color_);
  Field(v, "raycastTarget", raycastTarget_);
}

void Graphic::OnCreate() { EnsureRectTransform(sceneObject()); }

Color Graphic::DrawColor() const {
  Color c = color_ * stateTint_;
  c.a *= GroupEffect().alpha;
  return c;
}

bool Graphic::MeshInputs(MeshKey&) const { return false; }

const UiMesh& Graphic::CachedMesh() const {
  nextKey_.Clear();
  const bool keep = MeshInputs(nextKey_);
  if (keep && meshKept_ && nextKey_ == meshKey_) return mesh_;
  mesh_.Clear();
  BuildMesh(mesh_);
  ++meshBuildCount_;
  meshKept_ = keep;
  // The swap hands the old key's buffer to nextKey_, which the next call clears and refills.
  if (keep) std::swap(meshKey_, nextKey_);
  return mesh_;
}

CanvasGroup::Effect Graphic::GroupEffect() const { return groups_.Of(sceneObject()); }

bool Graphic::ClipRect(const UiCamera* camera, UiRect& clip) const {
  return masks_.ClipOf(sceneObject(), camera, clip);
}

RectTransform& Graphic::rectTransform() const {
  const Ref<RectTransform>& rt =
      rect_.Get(sceneObject(), [&](Ref<RectTransform>& out) { out = &EnsureRectTransform(sceneObject()); });
  if (RectTransform* r = rt.Get()) return *r;
  return EnsureRectTransform(sceneObject());
}

Canvas* Graphic::canvas() const { return rectTransform().rootCanvas(); }

}  // namespace platform
