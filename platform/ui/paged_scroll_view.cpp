/*
 * Scrolls a content rect sideways under a viewport and settles it with one page centred. Drags and
 * snaps both write the content's anchored x: OnBeginDrag stops a running snap, OnDrag adds each
 * finger step, and OnEndDrag picks a page for GoToPage, which starts the snap that OnUpdate
 * carries out. Page positions are worked out afresh from the live transforms, so the pages must be
 * laid out before they are asked for.
 */
#include "platform/ui/paged_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/math/functions.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace platform {

void PagedScrollView::Reflect(FieldVisitor& v) {
  Field(v, "horizontal", horizontal);
  Field(v, "snapSeconds", snapSeconds);
  Field(v, "flickDistance", flickDistance);
  Field(v, "content", content_);
}
namespace {
std::vector<RectTransform*> Pages(const RectTransform& content) {
  std::vector<RectTransform*> pages;
  // The child's own flag decides, so pages still count while the whole view is hidden. Hiding one
  // page shifts the index of those after it.
  for (const auto& child : content.sceneObject().children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) pages.push_back(rt);
  return pages;
}
}  // namespace

int PagedScrollView::pageCount() const {
  return content_ ? static_cast<int>(Pages(*content_).size()) : 0;
}

float PagedScrollView::PagePosition(int page) const {
  RectTransform* content = content_.Get();
  const auto* viewport = GetComponent<RectTransform>();
  if (!content || !viewport) return 0.0f;
  const auto pages = Pages(*content);
  if (page < 0 || page >= static_cast<int>(pages.size())) return content->anchoredPosition().x;
  const RectTransform& p = *pages[page];
  // World space links the page's units to the viewport's. With content x at -100, scale 1 and a
  // page centre 300 right of the viewport's, the result is -100 - 300 = -400.
  const Vec3 pageCentre = p.transform().TransformPoint(Vec3(p.rect().center(), 0.0f));
  const Vec3 inViewport = viewport->transform().InverseTransformPoint(pageCentre);
  const float offset = inViewport.x - viewport->rect().center().x;
  const float contentScale = std::max(1e-6f, content->scale().x);
  return content->anchoredPosition().x - offset * contentScale;
}

int PagedScrollView::NearestPage() const {
  if (!content_) return 0;
  const float x = content_->anchoredPosition().x;
  int best = 0;
  float bestDistance = kInfinity;
  for (int i = 0; i < pageCount(); ++i) {
    const float d = std::abs(PagePosition(i) - x);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

void PagedScrollView::SetContentX(float x) {
  if (RectTransform* content = content_.Get())
    content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

void PagedScrollView::GoToPage(int page, bool animate) {
  const int count = pageCount();
  if (!content_ || count == 0) return;
  page = std::clamp(page, 0, count - 1);
  const float target = PagePosition(page);
  if (animate && snapSeconds > 0.0f) {
    from_ = content_->anchoredPosition().x;
    to_ = target;
    elapsed_ = 0.0f;
    moving_ = true;
  } else {
    moving_ = false;
    SetContentX(target);
  }
  // The page changes as a snap starts, not when it lands, so listeners may run while isMoving() is
  // true.
  if (page != currentPage_) {
    currentPage_ = page;
    onPageChanged.Invoke(page);
  }
}

void PagedScrollView::OnUpdate() {
  if (!moving_ || dragging_) return;
  elapsed_ += Time::unscaledDeltaTime();
  // Halfway through the time, t = 0.5 gives 1 - 0.25 = 0.75 of the distance.
  const float t = Clamp01(elapsed_ / snapSeconds);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // out-quad: quick start, soft landing
  SetContentX(LerpUnclamped(from_, to_, eased));
  if (t >= 1.0f) moving_ = false;
}

bool PagedScrollView::LocalX(const PointerEventData& data, float& x) const {
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *GetComponent<RectTransform>(), data.position, data.pressEventCamera.Get(), local))
    return false;
  x = local.x;
  return true;
}

void PagedScrollView::OnBeginDrag(PointerEventData& data) {
  onBeginDrag.Invoke(data);
  if (!horizontal || !content_) return;
  dragging_ = true;
  moving_ = false;
  // Clears the previous drag's step, which a release without movement would otherwise read as a
  // flick.
  lastStep_ = 0.0f;
  // Start from the press point so the finger's first travel is not lost.
  PointerEventData start = data;
  start.position = data.pressPosition;
  if (!LocalX(start, lastLocalX_)) dragging_ = false;
}

void PagedScrollView::OnDrag(PointerEventData& data) {
  if (!dragging_) {
    onDrag.Invoke(data);
    return;
  }
  float x = 0.0f;
  if (LocalX(data, x)) {
    lastStep_ = x - lastLocalX_;
    lastLocalX_ = x;
    SetContentX(content_->anchoredPosition().x + lastStep_);
  }
  onDrag.Invoke(data);
}

void PagedScrollView::OnEndDrag(PointerEventData& data) {
  if (dragging_) {
    dragging_ = false;
    int page = NearestPage();
    // A step to the left leads to the next page, counted from currentPage_ and not from the
    // nearest one. With flickDistance 10, a last step of -12 on page 2 goes to page 3; beyond
    // either end GoToPage clamps and the strip slides back.
    if (lastStep_ < -flickDistance) page = currentPage_ + 1;
    else if (lastStep_ > flickDistance) page = currentPage_ - 1;
    GoToPage(page, true);
  }
  onEndDrag.Invoke(data);
}

}  // namespace platform
