// UiPainter: draws a canvas's draw list into the current frame.
//
// Models: the one seam between the interface and a graphics back end. The
// renderer hands each canvas's UiDrawList (screen pixels, origin bottom left;
// straight-alpha colours; batches of one texture and an optional clip) to the
// painter in canvas order. Implementations: RenderUiPainter
// (render_ui_painter.h, through the renderer's interface submissions) and
// SoftwareUiPainter (software_ui_painter.h, an image in memory for captures
// and tests). With no painter set nothing is drawn and the layout is kept all
// the same (the Null path of headless runs).
// Does not: own the window or present frames.
#pragma once

#include "platform/math/types.h"
#include "platform/ui/ui_mesh.h"

namespace platform {

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  /// Called once per frame before the first canvas.
  virtual void BeginFrame(const IVec2& screenSize) = 0;
  virtual void Draw(const UiDrawList& list) = 0;
  virtual void EndFrame() {}
  /// False while the frame would not be shown (drawing switched off): the
  /// draw lists are then not built at all.
  virtual bool WantsFrame() const { return true; }
};

}  // namespace platform
