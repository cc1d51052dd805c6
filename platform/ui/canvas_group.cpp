/*
 * Combines the canvas groups on an object and its ancestors into one effect. The static Of walks
 * up the tree on every call, while Cache::Of keeps the list of groups and reads their current
 * values each time.
 */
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

namespace {

template <typename Visit>
void ForEachGroupAbove(const SceneObject& object, Visit&& visit) {
  for (const SceneObject* o = &object; o; o = o->parentObject())
    if (CanvasGroup* group = o->GetComponent<CanvasGroup>()) visit(*group);
}

// Two groups of alpha 0.5 give 0.25, and one group with a switch off turns it off for the result.
// The enabled test sits here, not in the walk, so a cached group can be enabled or disabled
// without a new lookup.
void Add(CanvasGroup::Effect& effect, const CanvasGroup& group) {
  if (!group.enabled()) return;
  effect.alpha *= group.alpha();
  effect.interactable = effect.interactable && group.interactable();
  effect.blocksRaycasts = effect.blocksRaycasts && group.blocksRaycasts();
}

}  // namespace

CanvasGroup::Effect CanvasGroup::Of(const SceneObject& object) {
  Effect effect;
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { Add(effect, group); });
  return effect;
}

CanvasGroup::Effect CanvasGroup::Cache::Of(const SceneObject& object) const {
  const auto& groups = groups_.Get(object, [&](std::vector<Ref<CanvasGroup>>& out) {
    ForEachGroupAbove(object, [&](CanvasGroup& group) { out.emplace_back(&group); });
  });
  Effect effect;
  for (const Ref<CanvasGroup>& ref : groups)
    if (const CanvasGroup* group = ref.Get()) Add(effect, *group);
  return effect;
}

}  // namespace platform
