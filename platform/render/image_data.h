// ImageData: RGBA pixels in memory, read from and written to PNG files.
//
// Models: 8-bit RGBA, rows stored top row first (file order). Screen pixels
// elsewhere in the engine count from the bottom-left, so At() takes
// bottom-left coordinates and does the flip.
// Use: ImageData shot = Renderer::CaptureFrame(); shot.At(10, 10); WritePng(shot, "a.png");
// Does not: convert colour spaces, or read formats other than what stb_image
// reads (PNG, JPEG, TGA, BMP).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, top row first

  bool empty() const { return width <= 0 || height <= 0; }
  /// The pixel at (x, y), origin bottom-left; {0,0,0,0} outside the image.
  std::array<std::uint8_t, 4> At(int x, int y) const;
};

/// Divides each pixel's colour by its alpha: an image blended over
/// transparent black (premultiplied) becomes one with straight alpha, as PNG
/// files keep it. Pixels of alpha 0 become transparent black.
void Unpremultiply(ImageData& image);
/// The same shape in one colour: every pixel takes `rgb` and keeps its
/// alpha times `alpha` (0..1). Locked or unknown items show as this.
ImageData Silhouette(const ImageData& image, std::array<std::uint8_t, 3> rgb, float alpha = 1.0f);

/// The image `factor` times smaller each way (sizes rounded down), each
/// pixel the mean of its factor x factor block: supersampled pictures get
/// smooth edges. Colours are weighted by alpha, so transparent pixels add no
/// colour to an edge. A factor below 2 returns a copy.
ImageData Downsample(const ImageData& image, int factor);

/// Writes `image` as a PNG file; false (and a logged error) on failure.
bool WritePng(const ImageData& image, const std::string& path);
/// Reads an image file as RGBA; an empty image (and a logged error) on failure.
ImageData LoadImageFile(const std::string& path);

}  // namespace platform
