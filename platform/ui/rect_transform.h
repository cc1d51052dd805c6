// RectTransform: the rectangle an interface element occupies, kept beside the
// object's Transform.
//
// Models: the element's rectangle relative to its parent's rectangle. The
// anchors (0..1 of the parent, min and max corners) fix a reference area in
// the parent; sizeDelta is how much larger the element is than that area
// (the plain size when both anchors coincide); anchoredPosition moves the
// pivot from its place in the reference area; the pivot (0..1 of the element)
// is the point the element turns and scales about. Units are reference pixels
// of the canvas (a 1080 x 1920 portrait reference, see canvas.h).
// The element's Transform is driven from here: its local position is the
// pivot's place in the parent's rect (pivot-relative), so the Transform's
// world matrix, scale and rotation apply to the rectangle as they do to any
// object. rect() is pivot-relative: x = -pivot.x * width.
// Use:
//   auto& rt = object.AddComponent<RectTransform>();
//   rt.SetAnchors({0, 1}, {0, 1});          // top-left corner of the parent
//   rt.SetPivot({0, 1}); rt.SetSizeDelta({300, 120}); rt.SetAnchoredPosition({40, -40});
//   rt.SetStretch();                        // fill the parent exactly
// Setters update this element and its descendants at once; after changing the
// tree through Transform::SetParent call SetParent here (or let the canvas
// pass of the next frame catch up: it places the tree again whenever the
// tree below the canvas changed).
// Setters that leave a value as it was do nothing (no placement pass). The
// parent rect and the root canvas are looked up again only after the
// element's tree changed (changes elsewhere in the scene keep them).
// Rotation: SetRotation(degrees) turns about the pivot, counter-clockwise on
// screen for positive angles.
// Does not: lay out children (layout groups do), or clip (see rect_mask.h).
#pragma once

#include <array>
#include <optional>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"
#include "platform/scene/registry.h"

namespace platform {

class Canvas;

/// An axis-aligned rectangle: x, y the bottom-left corner.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  // --- placement (reference pixels, fractions of the parent) ---------------
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& v);
  void SetSizeDelta(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);
  /// Anchors at 0,0 and 1,1 with no offsets: fills the parent.
  void SetStretch();

  /// Lower-left corner relative to the lower-left anchor; upper-right corner
  /// relative to the upper-right anchor (stretched elements use these).
  Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_); }
  void SetOffsetMin(const Vec2& v);
  void SetOffsetMax(const Vec2& v);
  /// Makes the size along `axis` equal `size` while keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // --- scale and rotation (through the Transform) ----------------------------
  Vec2 scale() const;
  void SetScale(const Vec2& s);
  void SetScale(float s) { SetScale(Vec2(s)); }
  /// Degrees about the pivot, counter-clockwise on screen.
  float rotation() const;
  void SetRotation(float degrees);

  // --- results ------------------------------------------------------------------
  /// The rectangle in local units, relative to the pivot.
  UiRect rect() const;
  /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
  /// For overlay canvases world units are screen pixels.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetLocalCorners() const;
  /// The nearest RectTransform above this one (nullptr at a canvas root).
  RectTransform* parentRect() const;
  /// The root canvas this element belongs to (nullptr outside any canvas).
  Canvas* rootCanvas() const;

  /// Moves this object under `parent` keeping its anchors and offsets, and
  /// updates the placement.
  void SetParent(RectTransform* parent);
  /// Writes the Transform's local position from the rectangle; with `tree`
  /// every RectTransform below too.
  void Apply(bool tree = true);

  /// Stored fields: "anchorMin", "anchorMax", "pivot", "sizeDelta",
  /// "anchoredPosition".
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnCreate() override { Apply(); }

 private:
  // rect() and Apply() given the parent's rect (none at a canvas root), so
  // a pass over a tree works each rect out once.
  UiRect RectWithin(const std::optional<UiRect>& parent) const;
  void PlaceWithin(const std::optional<UiRect>& parent, bool tree);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  Vec2 anchoredPosition_{0.0f};
  TreeCache<Ref<RectTransform>, TreeScope::Tree> parentRect_;
  TreeCache<Ref<Canvas>, TreeScope::Tree> rootCanvas_;
};

/// The RectTransform of `object`, added when missing (building screens in code).
RectTransform& EnsureRectTransform(class SceneObject& object);

}  // namespace platform
