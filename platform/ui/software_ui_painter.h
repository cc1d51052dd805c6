// SoftwareUiPainter: paints draw lists into an image in memory.
//
// Models: the same drawing the GL painter does — textured, coloured
// triangles sampled at pixel centres with bilinear filtering, straight-alpha
// "over" blending, clip rectangles — on the CPU, into an RGBA image of the
// window's size. Used to capture the interface to a PNG in headless runs and
// tests, where there is no GL context.
// Use: auto painter = std::make_shared<SoftwareUiPainter>();
//      painter->SetBackground({0.1f, 0.1f, 0.2f, 1});
//      UiRenderer::Render(*painter); painter->SavePng("menu.png");
// Does not: anti-alias triangle edges beyond what the textures carry, or run fast.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_painter.h"

namespace platform {

class SoftwareUiPainter final : public UiPainter {
 public:
  /// Colour the image is cleared to each frame (also a vertical gradient).
  void SetBackground(const Color& bottom, const Color& top) { bottom_ = bottom, top_ = top; }
  void SetBackground(const Color& c) { SetBackground(c, c); }

  void BeginFrame(const IVec2& screenSize) override;
  void Draw(const UiDrawList& list) override;

  const IVec2& size() const { return size_; }
  /// Pixel colour (row 0 at the bottom), 0..1.
  Color PixelAt(int x, int y) const;
  /// Writes the image as a PNG; false (and a logged error) on failure.
  bool SavePng(const std::string& path) const;

 private:
  IVec2 size_{0};
  Color bottom_{0.0f, 0.0f, 0.0f, 1.0f};
  Color top_{0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<Color> pixels_;
};

}  // namespace platform
