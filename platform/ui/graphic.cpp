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
  c.a *= CanvasGroup::Of(sceneObject()).alpha;
  return c;
}

RectTransform& Graphic::rectTransform() const { return EnsureRectTransform(sceneObject()); }

Canvas* Graphic::canvas() const { return rectTransform().rootCanvas(); }

}  // namespace platform
