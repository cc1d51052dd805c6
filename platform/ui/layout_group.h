// LayoutGroup: places the children of a rect in a row, a column or a grid.
//
// Models: the common part of the layout groups — padding inside the rect,
// the alignment of the children's block (9-way, as text), and the list of
// children taking part (active, with a RectTransform, not ignoreLayout), in
// sibling order. A group sets each child's anchors and pivot-relative position
// from the parent's top-left corner (anchors 0,1), and, where asked, its size.
// Groups are laid out in every frame's interface pass and at once by
// LayoutRebuilder::ForceRebuildLayoutImmediate (read positions right after
// adding children this way).
// Concrete groups: HorizontalLayoutGroup, VerticalLayoutGroup
// (horizontal_layout_group.h, vertical_layout_group.h), GridLayoutGroup.
// Does not: size the group's own rect to its content (read preferredSize and
// set it), or lay out children in reverse.
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/reflect.h"
#include "platform/ui/text.h"

namespace platform {

class RectTransform;

/// Space kept free inside a rect, reference pixels.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  void Reflect(FieldVisitor& v) {
    Field(v, "left", left);
    Field(v, "right", right);
    Field(v, "top", top);
    Field(v, "bottom", bottom);
  }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children now.
  virtual void SetLayout() = 0;
  /// The size the children need, padding included (reference pixels).
  virtual Vec2 preferredSize() const = 0;

  /// Children taking part, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  /// What a child wants to be: LayoutElement, else its own group, else its size.
  static Vec2 PreferredSizeOf(const RectTransform& child);

  /// Stored fields: "padding" {"left", "right", "top", "bottom"},
  /// "childAlignment" (TextAnchor names); each kind adds its own.
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  /// Puts `child` with its rect's top-left corner at `topLeft` (from the
  /// group's top-left corner, y down) with size `size`.
  void Place(RectTransform& child, const Vec2& topLeft, const Vec2& size) const;
  /// Where a block of `block` size starts inside the padded area (x right,
  /// y down from the top-left corner).
  Vec2 BlockStart(const Vec2& block) const;
  Vec2 InnerSize() const;
};

/// A row (axis 0) or column (axis 1) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  /// The group sets the children's width / height to their preferred size.
  bool childControlWidth = false;
  bool childControlHeight = false;
  /// Spare room is shared out among the children (needs the matching control).
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void SetLayout() override;
  Vec2 preferredSize() const override;

  /// Stored fields: LayoutGroup's, "spacing", "childControlWidth",
  /// "childControlHeight", "childForceExpandWidth", "childForceExpandHeight".
  void Reflect(FieldVisitor& v) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;
};

}  // namespace platform
