/*
 * Measures and places the children of layout groups. LayoutChildren selects who takes part,
 * PreferredSizeOf asks what each wants, and BlockStart and Place turn a position counted down from
 * the top left into RectTransform values. The horizontal and vertical groups share one SetLayout
 * that indexes vectors by axis_, 0 for x and 1 for y. It sizes the children first, then spreads
 * spare room, then places them one after another.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"

namespace platform {
void LayoutGroup::Reflect(FieldVisitor& v) {
  Field(v, "padding", padding);
  Field(v, "childAlignment", childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Reflect(FieldVisitor& v) {
  LayoutGroup::Reflect(v);
  Field(v, "spacing", spacing);
  Field(v, "childControlWidth", childControlWidth);
  Field(v, "childControlHeight", childControlHeight);
  Field(v, "childForceExpandWidth", childForceExpandWidth);
  Field(v, "childForceExpandHeight", childForceExpandHeight);
}

// InnerSize uses the RectTransform without a check, so it has to exist from creation on.
void LayoutGroup::OnCreate() { EnsureRectTransform(sceneObject()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (const auto& child : sceneObject().children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

Vec2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
  Vec2 size = child.rect().size();
  // Later sources win: the current rect, then a nested group's own preferred size, which may
  // recurse further down, then a LayoutElement. The element overrides each axis separately, so a
  // width of 180 with the height unset keeps the height found so far.
  if (auto* group = child.GetComponent<LayoutGroup>(); group && group->enabled())
    size = group->preferredSize();
  if (auto* e = child.GetComponent<LayoutElement>(); e && e->enabled()) {
    if (e->preferredWidth >= 0.0f) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0.0f) size.y = e->preferredHeight;
  }
  return size;
}

Vec2 LayoutGroup::InnerSize() const {
  const UiRect r = GetComponent<RectTransform>()->rect();
  return {r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
}

Vec2 LayoutGroup::BlockStart(const Vec2& block) const {
  const Vec2 f = AnchorFractions(childAlignment);
  // The fraction shares out the spare room: 300 inside, a block of 200 and a fraction of 0.5 start
  // 50 past the padding. A block larger than the inside gives a negative offset and sticks out.
  return Vec2(padding.left, padding.top) + (InnerSize() - block) * f;
}

void LayoutGroup::Place(RectTransform& child, const Vec2& topLeft, const Vec2& size) const {
  const Vec2 pivot = child.pivot();
  child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  child.SetSizeDelta(size);
  // Anchored positions locate the pivot with y up, hence the pivot offset and the minus sign. A
  // 100 by 40 child with a centred pivot and its top left at (10, 20) goes to (60, -40).
  child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y)});
}

Vec2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
  const int along = axis_, across = 1 - axis_;
  Vec2 size(0.0f);
  const auto children = LayoutChildren();
  for (const RectTransform* c : children) {
    const Vec2 p = PreferredSizeOf(*c);
    size[along] += p[along];
    size[across] = std::max(size[across], p[across]);
  }
  // Gaps lie between children only. The check matters because size() is unsigned, and 0 - 1 would
  // wrap to a huge number.
  if (!children.empty()) size[along] += spacing * (children.size() - 1);
  return size + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) return;
  const int along = axis_, across = 1 - axis_;
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const Vec2 inner = InnerSize();

  std::vector<Vec2> sizes;
  float total = spacing * (children.size() - 1);
  for (RectTransform* c : children) {
    Vec2 s = control[along] || control[across] ? PreferredSizeOf(*c) : c->rect().size();
    // An axis the group does not control keeps the child's current size, even if PreferredSizeOf
    // returned another one.
    if (!control[along]) s[along] = c->rect().size()[along];
    if (!control[across]) s[across] = c->rect().size()[across];
    else if (expand[across]) s[across] = inner[across];
    sizes.push_back(s);
    total += s[along];
  }
  // Spare room is split evenly: 500 inside and a total of 380 give three children 40 more each.
  // When the total is already too large, nothing shrinks and the row or column overflows.
  if (control[along] && expand[along] && total < inner[along]) {
    const float extra = (inner[along] - total) / children.size();
    for (Vec2& s : sizes) s[along] += extra;
    total = inner[along];
  }

  // Lay the block out from the top-left corner, y down.
  Vec2 block;
  block[along] = total;
  block[across] = 0.0f;
  for (const Vec2& s : sizes) block[across] = std::max(block[across], s[across]);
  const Vec2 start = BlockStart(block);
  const Vec2 f = AnchorFractions(childAlignment);
  float pen = start[along];
  for (std::size_t i = 0; i < children.size(); ++i) {
    Vec2 topLeft;
    topLeft[along] = pen;
    // Each child is aligned across the row or column by its own size, so just start[along] is
    // taken from the block. A child 40 high in a row 100 high with a fraction of 0.5 sits 30 below
    // the padding.
    topLeft[across] = (across == 0 ? padding.left : padding.top) + (inner[across] - sizes[i][across]) * f[across];
    Place(*children[i], topLeft, sizes[i]);
    pen += sizes[i][along] + spacing;
  }
}

}  // namespace platform
