/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position for
 * the Transform. Sizes are found upwards: rect() asks the parent for its rect, and so on to the
 * root, with no stored result. Positions are pushed downwards: the placement setters store their
 * values and call Apply, which places this element and then hands its rect to the children through
 * PlaceWithin. Scale and rotation go straight to the Transform, as the rect is measured before
 * either applies.
 */
#include "platform/ui/rect_transform.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/math/functions.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform {

void RectTransform::Reflect(FieldVisitor& v) {
  Field(v, "anchorMin", anchorMin_);
  Field(v, "anchorMax", anchorMax_);
  Field(v, "pivot", pivot_);
  Field(v, "sizeDelta", sizeDelta_);
  Field(v, "anchoredPosition", anchoredPosition_);
}

void RectTransform::SetAnchorMin(const Vec2& v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(const Vec2& v) { SetAnchors(anchorMin_, v); }
void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  if (anchorMin_ == min && anchorMax_ == max) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetPivot(const Vec2& v) {
  if (pivot_ == v) return;
  pivot_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(const Vec2& v) {
  if (sizeDelta_ == v) return;
  sizeDelta_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(const Vec2& v) {
  if (anchoredPosition_ == v) return;
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetStretch() {
  if (anchorMin_ == Vec2(0.0f) && anchorMax_ == Vec2(1.0f) && sizeDelta_ == Vec2(0.0f) &&
      anchoredPosition_ == Vec2(0.0f))
    return;
  // All four fields are written before the single Apply, so the tree is placed once. The pivot is
  // kept, since the element fills the parent whatever its pivot.
  anchorMin_ = Vec2(0.0f);
  anchorMax_ = Vec2(1.0f);
  sizeDelta_ = Vec2(0.0f);
  anchoredPosition_ = Vec2(0.0f);
  Apply();
}

void RectTransform::SetOffsetMin(const Vec2& v) {
  const Vec2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  // Moving the pivot by its share of the change keeps the upper-right corner still. With size
  // delta 100, pivot 0.5 and position 0, going from -50 to -30 gives size delta 80 and position
  // 10, and offsetMax stays 50.
  anchoredPosition_ += offset * (Vec2(1.0f) - pivot_);
  Apply();
}
void RectTransform::SetOffsetMax(const Vec2& v) {
  const Vec2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const RectTransform* parent = parentRect();
  const float parentSize = parent ? parent->rect().size()[i] : 0.0f;
  // Takes off what the anchors already contribute: in a parent 1000 wide with anchors 0 and 1, a
  // width of 300 needs a size delta of -700. Without a parent rect the size is stored as it is.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Apply();
}

Vec2 RectTransform::scale() const {
  const Vec3 s = transform().localScale();
  return {s.x, s.y};
}
void RectTransform::SetScale(const Vec2& s) {
  transform().SetLocalScale({s.x, s.y, transform().localScale().z});
}
float RectTransform::rotation() const { return transform().localEulerAngles().z; }
void RectTransform::SetRotation(float degrees) {
  // Replaces the whole local rotation, so a tilt about x or y is lost.
  transform().SetLocalRotation(AngleAxis(degrees, {0.0f, 0.0f, 1.0f}));
}

RectTransform* RectTransform::parentRect() const {
  return parentRect_
      .Get(sceneObject(),
           [&](Ref<RectTransform>& out) {
             // Looks at the direct parent object only; if that has no RectTransform the answer is
             // null, even when one sits higher up.
             const SceneObject* parent = sceneObject().parentObject();
             out = parent ? parent->GetComponent<RectTransform>() : nullptr;
           })
      .Get();
}

Canvas* RectTransform::rootCanvas() const {
  return rootCanvas_
      .Get(sceneObject(),
           [&](Ref<Canvas>& out) {
             // The walk goes on past the first canvas and overwrites the result, so the topmost
             // one wins over nested canvases.
             for (const SceneObject* o = &sceneObject(); o; o = o->parentObject())
               if (Canvas* c = o->GetComponent<Canvas>()) out = c;
           })
      .Get();
}

UiRect RectTransform::rect() const {
  const RectTransform* parent = parentRect();
  return RectWithin(parent ? parent->rect() : std::optional<UiRect>());
}

UiRect RectTransform::RectWithin(const std::optional<UiRect>& parent) const {
  Vec2 size = sizeDelta_;
  // A parent 1000 wide, anchors 0.25 and 0.75 and a size delta of 20 give 20 + 500 = 520; with
  // pivot 0.5 the rect then starts at x = -260.
  if (parent) size += parent->size() * (anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const UiRect r = rect();
  return {Vec3(r.x, r.y, 0.0f), Vec3(r.x, r.y + r.height, 0.0f),
          Vec3(r.x + r.width, r.y + r.height, 0.0f), Vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vec3, 4> corners = GetLocalCorners();
  for (Vec3& c : corners) c = transform().TransformPoint(c);
  return corners;
}

void RectTransform::SetParent(RectTransform* parent) {
  transform().SetParent(parent ? &parent->transform() : nullptr, false);
  Apply();
}

void RectTransform::Apply(bool tree) {
  const RectTransform* parent = parentRect();
  PlaceWithin(parent ? parent->rect() : std::optional<UiRect>(), tree);
}

void RectTransform::PlaceWithin(const std::optional<UiRect>& parent, bool tree) {
  if (parent) {
    const UiRect& pr = *parent;
    const Vec2 anchorLo = pr.min() + pr.size() * anchorMin_;
    const Vec2 anchorHi = pr.min() + pr.size() * anchorMax_;
    // The pivot fraction also picks the point between the anchors. In a parent spanning -500..500,
    // anchors 0.25 and 0.75 lie at -250 and 250, so pivot 0.5 and an anchored x of 20 give 20.
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_;
    const Vec3 local = transform().localPosition();
    if (local.x != pivotAt.x || local.y != pivotAt.y)
      transform().SetLocalPosition({pivotAt.x, pivotAt.y, local.z});
  }
  if (!tree) return;
  // The children's parent rect is this one: worked out once, handed down.
  const UiRect own = RectWithin(parent);
  // Inactive children are placed as well, but a child without a RectTransform ends the pass for
  // everything below it.
  for (const auto& child : sceneObject().children())
    if (auto* rt = child->GetComponent<RectTransform>()) rt->PlaceWithin(own, true);
}

RectTransform& EnsureRectTransform(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

}  // namespace platform
