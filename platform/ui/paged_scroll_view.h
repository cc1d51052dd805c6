// PagedScrollView: a horizontal strip of pages the player swipes between.
//
// Models: a viewport (this object's rect; give it a RectMask and a
// raycastTarget graphic so drags anywhere on it count) and a content rect
// whose active children are the pages, side by side (lay them out with a
// HorizontalLayoutGroup or by hand). Dragging moves the content with the
// finger; on release it snaps, over snapSeconds of unscaled time, to the
// next or previous page when the last drag step moved more than
// flickDistance reference pixels (a flick), else to the page nearest the
// viewport's centre. GoToPage moves there by code. Page positions are the
// content x at which a page's centre meets the viewport's centre.
// The drag events are re-raised (onBeginDrag, onDrag, onEndDrag) for screens
// that follow the strip, and horizontal = false stops the player scrolling.
// Use: view.SetContent(&strip); view.GoToPage(2); view.onPageChanged.Add(...);
// Does not: scroll vertically, or keep momentum after release.
#pragma once

#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/events/event.h"

namespace platform {

class PagedScrollView final : public Component,
                              public IBeginDragHandler,
                              public IDragHandler,
                              public IEndDragHandler {
 public:
  Event<int> onPageChanged;
  Event<PointerEventData&> onBeginDrag;
  Event<PointerEventData&> onDrag;
  Event<PointerEventData&> onEndDrag;

  bool horizontal = true;      ///< the player may scroll
  float snapSeconds = 0.2f;    ///< unscaled seconds of a snap
  float flickDistance = 10.0f; ///< reference pixels in one drag step

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = Ref<RectTransform>(content); }

  int pageCount() const;
  int currentPage() const { return currentPage_; }
  /// Content x (anchoredPosition.x) that centres `page` in the viewport.
  float PagePosition(int page) const;
  /// The page whose position is nearest the content's x (the first of equals).
  int NearestPage() const;
  /// Moves to `page` (clamped): snapping, or at once with animate false.
  void GoToPage(int page, bool animate = true);
  /// True while a snap is under way.
  bool isMoving() const { return moving_; }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  /// Stored fields: "horizontal", "snapSeconds", "flickDistance", "content"
  /// (a rect of the template).
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnUpdate() override;

 private:
  bool LocalX(const PointerEventData& data, float& x) const;
  void SetContentX(float x);

  Ref<RectTransform> content_;
  int currentPage_ = 0;
  bool moving_ = false;
  bool dragging_ = false;
  float from_ = 0.0f, to_ = 0.0f, elapsed_ = 0.0f;
  float lastLocalX_ = 0.0f;
  float lastStep_ = 0.0f;
};

}  // namespace platform
