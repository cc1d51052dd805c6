// UiRenderer: the interface pass of each frame.
//
// Models: in FramePhase::Render, just before the renderer's own hook (order
// -100; the renderer draws interface triangles over the finished 3D picture),
// every active root canvas is brought up to date — window size and scale, rect
// placement, layout groups, selectable feedback, input field labels — and,
// when a painter is set, its graphics are turned into a draw list (in
// drawing order: canvases by sortingOrder, then hierarchy order) and painted.
// Without a painter (headless runs, tests) the same layout work is done, so
// the state tests read is the state a window would show.
// Use: UseRenderUiPainter();                                      // real frames
//      UiRenderer::BuildDrawList(canvas, list);                   // tests, captures
// Installed by the first Canvas; FrameLoop::ResetAll clears the painter.
// Does not: sort within a canvas by depth or material, or draw world-space
// interfaces.
#pragma once

#include <memory>

#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_painter.h"

namespace platform {

class Canvas;

class UiRenderer {
 public:
  static void SetPainter(std::shared_ptr<UiPainter> painter);
  static const std::shared_ptr<UiPainter>& painter();

  /// Sizes, rects, layouts, selectable feedback and labels of every canvas.
  static void UpdateCanvases();
  /// The canvas's triangles in screen pixels, batched by texture and clip.
  static void BuildDrawList(const Canvas& canvas, UiDrawList& out);
  /// UpdateCanvases, then paints every canvas with `painter`.
  static void Render(UiPainter& painter);

  /// Installs the render hook and the event system (idempotent).
  static void EnsureInstalled();
};

}  // namespace platform
