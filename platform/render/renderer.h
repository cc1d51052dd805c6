// Renderer: draws every camera's view of the loaded scenes once per frame.
//
// Models: each frame (FramePhase::Render) it collects the enabled renderers,
// culls them against each camera's frustum and culling mask, groups meshes
// that share a material and mesh into one instanced draw, builds particle
// and trail geometry (one draw per material per camera), draws the sun's
// shadow map, the sky and the interface quads submitted this frame, and hands
// the lot to the backend. The Null backend (the default) draws nothing but
// sees the same frame, so draw counts and visibility read the same in tests.
// Use:
//   Renderer::UseNullBackend({540, 960});            // tests, headless runs
//   Renderer::UseOffscreenGL({540, 960}, &error);    // screenshots, no display needed
//   Renderer::UseWindowGL(window, &error);           // the game's window
//   ... frames run ...; ImageData shot = Renderer::CaptureFrame(); WritePng(shot, "shot.png");
//   Renderer::CaptureFrame(CaptureAlpha::Straight)    // a cut-out: icons on nothing
// The frame-loop hook and a reset hook (interface quads, stats, RenderSettings)
// are added on first use. Interface code submits quads each frame before the
// render phase runs (its own Render hook with order < 0, or earlier phases).
// Between frames it keeps each camera's (and the shadow pass's) culled and
// sorted mesh list, and brings it up to date from the renderers that moved,
// joined, left or changed mesh, material or shadow switch (see culling.h).
// Does not: render on another thread.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/math/types.h"
#include "platform/render/backend.h"
#include "platform/render/image_data.h"

namespace platform {

class Window;
class Texture;

struct RenderStats {
  int drawCalls = 0;          ///< all passes
  int shadowDrawCalls = 0;
  int visibleRenderers = 0;   ///< summed over cameras
  int culledRenderers = 0;    ///< summed over cameras
  int instances = 0;          ///< meshes drawn, summed over cameras
  int particles = 0;
  int cameras = 0;
  double cullAndSubmitMilliseconds = 0.0;  ///< CPU time to build the frame
  double backendMilliseconds = 0.0;        ///< CPU time the backend took
};

class Renderer {
 public:
  /// Headless: nothing is drawn. `size` is the screen in pixels.
  static void UseNullBackend(IVec2 size = {540, 960});
  /// GL without a display (EGL, Mesa's software GL works). On failure the
  /// current backend stays and `error` says why.
  static bool UseOffscreenGL(IVec2 size, std::string* error = nullptr);
  /// GL in `window` (its context is made current here).
  static bool UseWindowGL(Window& window, std::string* error = nullptr);
  static const char* backendName();
  static RenderBackend& backend();

  /// Screen size in window units (what cameras and the pointer use).
  static IVec2 screenSize();
  /// New screen size (window resized; drawable pixels may be larger).
  static void Resize(IVec2 logical, IVec2 drawable);

  /// Builds and draws a frame now (the frame hook calls this).
  static void RenderFrame();
  /// Presents the last frame (window: swaps buffers).
  static void Present();
  /// The last frame drawn, RGBA, top row first; At() reads bottom-left pixels.
  /// Straight keeps what the frame covers as alpha: clear the camera to
  /// transparent black (SolidColor, {0, 0, 0, 0}) for a picture on nothing.
  static ImageData CaptureFrame(CaptureAlpha alpha = CaptureAlpha::Opaque);
  /// When false the frame hook skips drawing (default true).
  static void SetEnabled(bool enabled);
  static bool enabled();

  static const RenderStats& stats();
  /// The last frame as handed to the backend (tests, tools).
  static const FrameData& lastFrame();

  /// Interface triangles (three vertices each) for this frame, drawn over all
  /// cameras in submission order; texture nullptr draws plain colour. With a
  /// `clip` (min x, min y, max x, max y in window units) only the pixels
  /// whose centres lie inside it are drawn.
  static void SubmitInterface(const Texture* texture, std::span<const InterfaceVertex> triangles,
                              const Material* material = nullptr, std::optional<Vec4> clip = std::nullopt);
  /// SubmitInterface without a copy: room for `vertexCount` vertices (three
  /// per triangle) that the caller fills before submitting anything else.
  static std::span<InterfaceVertex> AppendInterface(const Texture* texture, std::size_t vertexCount,
                                                    const Material* material = nullptr,
                                                    std::optional<Vec4> clip = std::nullopt);

  /// Adds the frame and reset hooks once; every renderer and camera calls it.
  static void EnsureInstalled();
  /// Drops the backend (back to Null) and its GPU copies.
  static void Shutdown();
};

}  // namespace platform
