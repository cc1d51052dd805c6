/*
 * Holds the colour packing and frame bookkeeping, plus a backend that draws nothing. Render only
 * remembers a background colour, and ReadPixels returns an image filled with it at the current
 * drawable size, so code that renders and captures can run without a GPU.
 */
#include <algorithm>

#include "platform/render/backend.h"
#include "platform/render/gpu_resource.h"

namespace platform {

std::uint32_t PackColor(const Color& c) {
  // Adding 0.5 rounds to nearest, as the cast cuts off the fraction: 0.5 becomes 128. Clamping
  // first keeps a channel from spilling into its neighbour's bits.
  auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void FrameData::Clear() {
  shadow.enabled = false;
  shadow.casters.clear();
  // Views keep their item vectors' memory.
  for (auto& v : views) v.items.clear();
  views.clear();
  interfaceItems.clear();
  instances.clear();
  skinMatrices.clear();
  dynamicVertices.clear();
  dynamicIndices.clear();
  interfaceVertices.clear();
  sky = nullptr;
}

int FrameData::DrawCallCount() const {
  std::size_t n = interfaceItems.size();
  // Casters may still be listed while shadows are off, so they count only when enabled.
  if (shadow.enabled) n += shadow.casters.size();
  for (const auto& v : views) n += v.items.size();
  return static_cast<int>(n);
}

namespace {

class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(IVec2 size) : size_(size) {}
  const char* name() const override { return "Null"; }
  IVec2 drawableSize() const override { return size_; }
  void Render(const FrameData& frame) override {
    GpuResource::TakeReleased();
    // Opaque black stands when no view clears; otherwise the last clearing view wins.
    clear_ = Color(0.0f, 0.0f, 0.0f, 1.0f);
    for (const auto& v : frame.views)
      if (v.clearColor) clear_ = v.backgroundColor;
  }
  ImageData ReadPixels(CaptureAlpha alpha) override {
    ImageData image;
    image.width = size_.x;
    image.height = size_.y;
    image.pixels.resize(static_cast<std::size_t>(size_.x) * size_.y * 4);
    const std::uint32_t c = PackColor(clear_);
    // Red sits in the lowest byte, so shifting by 0, 8, 16 and 24 writes R, G, B, A.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
      for (int k = 0; k < 4; ++k) image.pixels[i + k] = static_cast<std::uint8_t>(c >> (8 * k));
    if (alpha == CaptureAlpha::Opaque)
      for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
  }
  // Only the drawable size matters here, since it sets the size of captured images.
  void Resize(IVec2, IVec2 drawable) override { size_ = drawable; }

 private:
  IVec2 size_;
  Color clear_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend(IVec2 size) { return std::make_unique<NullBackend>(size); }

}  // namespace platform
