// UiMesh and UiDrawList: the triangles interface elements hand to a painter.
//
// Models: a UiMesh is one element's triangles in its own rect coordinates
// (reference pixels, pivot-relative) with texture coordinates (0..1, v up)
// and vertex colours. The renderer moves each mesh to screen pixels (origin
// bottom left) and gathers the meshes of a canvas into a UiDrawList: one
// vertex and index list and a run of batches, each one texture and one clip
// rectangle, in drawing order.
// Does not: draw (see ui_painter.h) or keep GPU objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class UiTexture;

struct UiVertex {
  Vec2 position{0.0f};  ///< rect units in a UiMesh, screen pixels in a UiDrawList
  Vec2 uv{0.0f};
  Color color{1.0f};
};

class UiMesh {
 public:
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  /// A quad from corner `min` to `max` with texture corners uvMin..uvMax.
  void AddRect(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
               const Color& color);
  /// A fan around vertices[first] over vertices [first + 1, end).
  void AddFan(std::uint32_t first);
  std::uint32_t AddVertex(const Vec2& position, const Vec2& uv, const Color& color) {
    vertices.push_back({position, uv, color});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  /// Area covered by the triangles (tests; counts overlaps twice).
  float Area() const;
};

struct UiDrawBatch {
  std::shared_ptr<const UiTexture> texture;  ///< nullptr: plain white
  bool clipped = false;
  UiRect clip;                                ///< screen pixels, when clipped
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawBatch> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

}  // namespace platform
