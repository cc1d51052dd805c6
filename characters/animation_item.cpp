/*
 * Blinks a material's colour with one endless tween. The start colour is read in OnCreate, before
 * the tween that OnStart creates begins to overwrite it.
 */
#include "characters/animation_item.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflect.h"

using namespace platform;

void AnimationItem::Reflect(FieldVisitor& v) {
  ColorField(v, "endColor", endColor);
  Field(v, "meshRenderer", meshRenderer);
}

void AnimationItem::OnCreate() {
  if (MeshRenderer* r = meshRenderer.Get()) startColor = r->material().color();
}

void AnimationItem::OnStart() {
  MeshRenderer* r = meshRenderer.Get();
  if (!r) return;
  Ref<MeshRenderer> target(*r);
  colorTween_ = Tweens::To([target] { return target ? target->material().color() : Color(0.0f); },
                           [target](const Vec4& c) {
                             if (target) target->material().SetColor(c);
                           },
                           endColor, kBlinkSeconds)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetTarget(*r);
}

void AnimationItem::StopColorAnimation() {
  // The tween is killed first; left alive, it would write over the restored colour at its next
  // update.
  colorTween_.Kill();
  if (MeshRenderer* r = meshRenderer.Get()) r->material().SetColor(startColor);
}
