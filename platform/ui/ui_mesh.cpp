/*
 * Appends quads and fans to one shared vertex and index list, with indices counted from the start
 * of the whole list so shapes can follow one another, and sums the triangles' area.
 */
#include "platform/ui/ui_mesh.h"

#include <cmath>

namespace platform {

void UiMesh::AddRect(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
                     const Color& color) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({min, uvMin, color});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  vertices.push_back({max, uvMax, color});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

void UiMesh::AddFan(std::uint32_t first) {
  const auto end = static_cast<std::uint32_t>(vertices.size());
  // With first 4 and 8 vertices this gives 4 5 6 and 4 6 7; fewer than three vertices add nothing.
  for (std::uint32_t i = first + 1; i + 1 < end; ++i) {
    indices.push_back(first);
    indices.push_back(i);
    indices.push_back(i + 1);
  }
}

float UiMesh::Area() const {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec2 a = vertices[indices[i]].position;
    const Vec2 b = vertices[indices[i + 1]].position;
    const Vec2 c = vertices[indices[i + 2]].position;
    // Half the cross product, made positive so winding does not matter.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace platform
