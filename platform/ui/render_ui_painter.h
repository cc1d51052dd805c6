// RenderUiPainter: paints the interface through the renderer.
//
// Models: the painter of real frames. Each batch of a canvas's draw list
// becomes one Renderer::SubmitInterface call (the renderer draws those
// triangles over the finished 3D picture, in order, alpha blended), with the
// batch's clip rectangle as the submission's scissor. Interface textures
// (UiTexture, rows bottom first) are copied into render Textures once and
// kept; one is copied again when its UiTexture's version moves on (the glyph
// atlas grows) and dropped once the UiTexture is gone.
// Works with every render backend: under the Null backend the submissions
// are counted and kept (Renderer::lastFrame()) but nothing is drawn.
// Use: UseRenderUiPainter();   // once at start-up, after the renderer is set up
// FrameLoop::ResetAll() removes the painter (UiRenderer's reset); call again.
// Does not: draw by itself (the UiRenderer's frame hook calls it), or keep
// textures for UiTextures nobody holds any more.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/backend.h"
#include "platform/ui/ui_painter.h"

namespace platform {

class Texture;
class UiTexture;

class RenderUiPainter final : public UiPainter {
 public:
  void BeginFrame(const IVec2& screenSize) override;
  void Draw(const UiDrawList& list) override;
  /// Only while the renderer draws (Renderer::SetEnabled).
  bool WantsFrame() const override;

  /// The render copy of `texture` (made or refreshed now when needed).
  const Texture& TextureFor(const std::shared_ptr<const UiTexture>& texture);
  /// Copies currently kept (tests).
  std::size_t cachedTextures() const { return textures_.size(); }

 private:
  struct Cached {
    std::weak_ptr<const UiTexture> source;
    std::shared_ptr<Texture> texture;
    std::uint32_t version = 0;
  };
  std::unordered_map<const UiTexture*, Cached> textures_;
};

/// Makes a RenderUiPainter the interface's painter and returns it.
std::shared_ptr<RenderUiPainter> UseRenderUiPainter();

}  // namespace platform
