/*
 * Builds one endless tween sequence at start, which from then on drives the materials through the
 * getter and setter that FadeMaterial supplies.
 */
#include "environment/arrows.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {

/// The renderer's own material's alpha towards `alpha`.
Tween FadeMaterial(MeshRenderer& renderer, float alpha, float seconds) {
  Ref<MeshRenderer> r(renderer);
  // The reference is checked on each call, since the renderer may be gone while the tween still
  // runs.
  return Tweens::To([r] { return r ? r->material().color().a : 0.0f; },
                    [r](float a) {
                      if (!r) return;
                      Color c = r->material().color();
                      c.a = a;
                      r->material().SetColor(c);
                    },
                    alpha, seconds)
      .SetTarget(renderer);
}

}  // namespace

void Arrows::Reflect(FieldVisitor& v) { Field(v, "arrows", arrows); }

void Arrows::OnStart() {
  std::reverse(arrows.begin(), arrows.end());
  Sequence row;
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    MeshRenderer* arrow = arrows[i].Get();
    if (!arrow) continue;
    if (!row) row = Tweens::NewSequence();
    // Start times follow the list index, so an empty slot leaves a gap; with three arrows they are
    // 0, 0.1 and 0.2 s, and each fade up and back takes 0.4 s.
    row.Insert(static_cast<float>(i) * 0.1f,
               FadeMaterial(*arrow, 1.0f, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo));
  }
  if (row) row.SetLoops(-1, LoopType::Restart).SetTarget(*this);
}
