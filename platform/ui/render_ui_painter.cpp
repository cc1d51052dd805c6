#include "platform/ui/render_ui_painter.h"

#include <algorithm>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_renderer.h"

namespace platform {
namespace {

// Render images keep the top row first; interface textures the bottom row.
ImageData ToImage(const UiTexture& texture) {
  ImageData image;
  image.width = texture.width();
  image.height = texture.height();
  image.pixels.resize(texture.pixels().size());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(texture.pixels().begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * row), row,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
  return image;
}

}  // namespace

void RenderUiPainter::BeginFrame(const IVec2&) {
  // Last frame's submissions have been drawn by now, so copies of textures
  // that are gone can go too.
  std::erase_if(textures_, [](const auto& entry) { return entry.second.source.expired(); });
}

const Texture& RenderUiPainter::TextureFor(const std::shared_ptr<const UiTexture>& texture) {
  Cached& c = textures_[texture.get()];
  // A UiTexture freed and another made at the same address starts afresh.
  if (c.texture && c.source.lock() != texture) c = Cached{};
  if (!c.texture) {
    c.source = texture;
    c.texture = std::make_shared<Texture>(ToImage(*texture));
    c.texture->name = "Interface";
    c.texture->wrap = Texture::Wrap::Clamp;  // sliced borders must not bleed round
    c.version = texture->version();
  } else if (c.version != texture->version()) {
    c.texture->SetImage(ToImage(*texture));
    c.version = texture->version();
  }
  return *c.texture;
}

bool RenderUiPainter::WantsFrame() const { return Renderer::enabled(); }

void RenderUiPainter::Draw(const UiDrawList& list) {
  // Each batch's triangles are written straight into the frame's interface vertices.
  for (const UiDrawBatch& batch : list.batches) {
    const Texture* texture = batch.texture ? &TextureFor(batch.texture) : nullptr;
    std::optional<Vec4> clip;
    if (batch.clipped) clip = Vec4(batch.clip.min(), batch.clip.max());
    const std::span<InterfaceVertex> out = Renderer::AppendInterface(texture, batch.indexCount, nullptr, clip);
    const std::uint32_t* index = list.indices.data() + batch.firstIndex;
    for (InterfaceVertex& to : out) {
      const UiVertex& v = list.vertices[*index++];
      to = {v.position, v.uv, v.color};
    }
  }
}

std::shared_ptr<RenderUiPainter> UseRenderUiPainter() {
  auto painter = std::make_shared<RenderUiPainter>();
  UiRenderer::SetPainter(painter);
  UiRenderer::EnsureInstalled();
  return painter;
}

}  // namespace platform
