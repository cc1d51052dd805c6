// CanvasGroup: fades and switches a whole branch of the interface at once.
//
// Models: alpha (0..1) multiplies the colour alpha of every graphic below,
// and multiplies down nested groups; interactable false makes every
// Selectable below non-interactable; blocksRaycasts false makes the branch
// transparent to the pointer (the elements under it receive it instead).
// Use: group.SetAlpha(0); UiTweens::FadeTo(group, 1, 0.35f);
//      group.SetInteractable(false); group.SetBlocksRaycasts(false);
// The frame's interface pass reads the groups through CanvasGroup::Cache, so
// it walks up the tree only after the hierarchy changed.
// Does not: ignore parent groups (every group above always counts).
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/reflect.h"
#include "platform/scene/registry.h"

namespace platform {

class CanvasGroup final : public Component {
 public:
  float alpha() const { return alpha_; }
  /// Clamped to 0..1.
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  /// What the groups above `object` (itself included) add up to. Disabled
  /// group components do not count.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Of(const class SceneObject& object);

  /// Of() for one element, with the groups above it looked up once per
  /// hierarchy change (their values are read at each call). Graphics and
  /// selectables keep one.
  class Cache {
   public:
    Effect Of(const SceneObject& object) const;

   private:
    TreeCache<std::vector<Ref<CanvasGroup>>, TreeScope::Tree> groups_;
  };

  /// Stored fields: "alpha", "interactable", "blocksRaycasts".
  void Reflect(FieldVisitor& v) override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace platform
