// RenderBackend: what the Renderer hands to a graphics API each frame, and
// the interface a backend implements (GL, or Null for headless runs).
//
// Models: a FrameData of passes. The shadow pass draws casters into the
// light's depth map; each camera's ViewPass clears, then draws its items in
// order (opaque batches, the sky, blended items back to front); interface
// items come last, in screen pixels. Item ranges index the frame's shared
// arrays: instance matrices for meshes, skin matrices for skinned meshes,
// vertices and indices for generated geometry (particles, trails, interface).
// Everything above the backend is the same for both backends, so the Null
// backend sees, counts and keeps exactly what GL would draw.
// A camera's clear keeps its background colour's alpha, so a frame can be
// read back as a cut-out (CaptureAlpha::Straight).
// Does not: own scene objects; items point at meshes and materials that
// live at least until the frame has been drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/image_data.h"

namespace platform {

class Mesh;
class Material;
class Texture;

/// Vertex of generated geometry (particles, trails): world position.
struct DynamicVertex {
  Vec3 position;
  Vec2 uv;
  std::uint32_t color;  ///< RGBA8, red in the lowest byte
};

/// Vertex of interface geometry: pixels from the bottom-left of the screen.
struct InterfaceVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

std::uint32_t PackColor(const Color& c);

struct DrawItem {
  enum class Source : std::uint8_t { Mesh, SkinnedMesh, Dynamic, Sky, Interface };
  Source source = Source::Mesh;
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  const Texture* texture = nullptr;  ///< interface items: the image drawn
  bool clipped = false;              ///< interface items: drawn only inside `clip`
  Vec4 clip{0.0f};                   ///< min x, min y, max x, max y in window units
  std::uint32_t first = 0;           ///< first instance, skin matrix or index
  std::uint32_t count = 0;           ///< instances, skin matrices or indices
  bool receiveShadows = true;
};

struct ViewPass {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  IVec2 viewportOrigin{0};  ///< drawable pixels, bottom-left
  IVec2 viewportSize{0};
  bool clearColor = true;
  bool clearDepth = true;
  Color backgroundColor{0.0f};
  std::vector<DrawItem> items;
};

struct ShadowPass {
  bool enabled = false;
  int mapSize = 2048;
  Mat4 viewProjection{1.0f};
  float texelWorldSize = 0.0f;  ///< metres covered by one shadow-map texel
  float depthRange = 1.0f;      ///< metres from the map's near to its far plane
  std::vector<DrawItem> casters;
};

struct FrameLighting {
  Vec3 lightDirection{0.0f, -1.0f, 0.0f};  ///< the way the light travels (unit)
  Color lightColor{1.0f};                  ///< colour times intensity
  Color ambientSky{0.5f}, ambientEquator{0.5f}, ambientGround{0.5f};
  Color fogColor{0.0f};
  float fogDensity = 0.0f;  ///< 0 when fog is off
  float shadowStrength = 0.0f;
  float shadowBias = 0.05f;
  float shadowNormalBias = 0.4f;
  bool softShadows = true;
  float time = 0.0f;  ///< seconds, for animated shaders
};

struct FrameData {
  IVec2 size{0};  ///< drawable pixels
  FrameLighting lighting;
  ShadowPass shadow;
  std::vector<ViewPass> views;
  std::vector<DrawItem> interfaceItems;
  std::vector<Mat4> instances;
  std::vector<Mat4> skinMatrices;
  std::vector<DynamicVertex> dynamicVertices;
  std::vector<std::uint32_t> dynamicIndices;
  std::vector<InterfaceVertex> interfaceVertices;
  const Material* sky = nullptr;  ///< drawn by Sky items

  /// Empties every list, keeping the memory for the next frame.
  void Clear();
  /// Draw calls a backend issues for this frame.
  int DrawCallCount() const;
};

/// What a captured frame's alpha holds: Opaque, every pixel 255 (what the
/// screen shows); Straight, the coverage of the frame (a camera cleared to
/// transparent black leaves alpha 0 where nothing was drawn), with colours
/// divided back out of the blend so the image reads as a cut-out.
enum class CaptureAlpha { Opaque, Straight };

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  /// Pixels the backend draws into (the window's drawable may be larger
  /// than its logical size on high-density screens).
  virtual IVec2 drawableSize() const = 0;
  virtual void Render(const FrameData& frame) = 0;
  /// The last frame's pixels (top row first).
  virtual ImageData ReadPixels(CaptureAlpha alpha) = 0;
  /// Shows the frame (windows swap buffers; off-screen backends do nothing).
  virtual void Present() {}
  virtual void Resize(IVec2 /*logical*/, IVec2 /*drawable*/) {}
};

/// Draws nothing; remembers the size and the last frame's clear colour.
std::unique_ptr<RenderBackend> MakeNullBackend(IVec2 size);

}  // namespace platform
