#include "platform/ui/canvas_group.h"

#include "platform/math/functions.h"
#include "platform/scene/scene_object.h"

namespace platform {

void CanvasGroup::Reflect(FieldVisitor& v) {
  Field(v, "alpha", alpha_);
  Field(v, "interactable", interactable_);
  Field(v, "blocksRaycasts", blocksRaycasts_);
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

CanvasGroup::Effect CanvasGroup::Of(const SceneObject& object) {
  Effect effect;
  for (const SceneObject* o = &object; o; o = o->parentObject()) {
    const CanvasGroup* group = o->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    effect.alpha *= group->alpha_;
    effect.interactable = effect.interactable && group->interactable_;
    effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
  }
  return effect;
}

}  // namespace platform
