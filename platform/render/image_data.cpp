/*
 * Works on tightly packed 4-byte pixels: single lookups, per-pixel and per-block colour
 * arithmetic, and file reading and writing through stb. Silhouette and Downsample build new
 * images, while Unpremultiply edits in place. The arithmetic is done on integers or rounded to
 * nearest, so results do not drift darker.
 */
#include "platform/render/image_data.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log/log.h"

namespace platform {

std::array<std::uint8_t, 4> ImageData::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // In an image 4 rows high, y = 0 reads stored row 3, the last one.
  const std::size_t row = static_cast<std::size_t>(height - 1 - y);
  const std::uint8_t* p = &pixels[(row * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Unpremultiply(ImageData& image) {
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const unsigned a = image.pixels[i + 3];
    // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
    // cap at 255 covers a colour larger than its alpha, which would otherwise wrap in a byte.
    for (int k = 0; k < 3; ++k)
      image.pixels[i + k] =
          a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (image.pixels[i + k] * 255u + a / 2) / a));
  }
}

ImageData Silhouette(const ImageData& image, std::array<std::uint8_t, 3> rgb, float alpha) {
  ImageData out = image;
  const float scale = std::clamp(alpha, 0.0f, 1.0f);
  for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
    std::copy(rgb.begin(), rgb.end(), &out.pixels[i]);
    out.pixels[i + 3] = static_cast<std::uint8_t>(std::lround(out.pixels[i + 3] * scale));
  }
  return out;
}

ImageData Downsample(const ImageData& image, int factor) {
  if (factor < 2) return image;
  ImageData out;
  // A width of 10 at factor 4 gives 2; the two leftover columns on the right, like leftover rows
  // at the bottom, are dropped.
  out.width = image.width / factor;
  out.height = image.height / factor;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  const std::size_t block = static_cast<std::size_t>(factor) * factor;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      std::uint64_t sum[3] = {0, 0, 0}, alpha = 0;
      for (int dy = 0; dy < factor; ++dy) {
        const std::uint8_t* p = &image.pixels[((static_cast<std::size_t>(y) * factor + dy) * image.width +
                                               static_cast<std::size_t>(x) * factor) * 4];
        for (int dx = 0; dx < factor; ++dx, p += 4) {
          // With factor 2, one opaque pixel of red 255 and three clear ones sum to 65025 over
          // alpha 255, so red stays 255 while the alpha becomes (255 + 2) / 4 = 64.
          for (int k = 0; k < 3; ++k) sum[k] += static_cast<std::uint64_t>(p[k]) * p[3];
          alpha += p[3];
        }
      }
      std::uint8_t* q = &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4];
      for (int k = 0; k < 3; ++k) q[k] = alpha ? static_cast<std::uint8_t>((sum[k] + alpha / 2) / alpha) : 0;
      q[3] = static_cast<std::uint8_t>((alpha + block / 2) / block);
    }
  }
  return out;
}

bool WritePng(const ImageData& image, const std::string& path) {
  // The size check keeps stb from reading past the end of a buffer shorter than its dimensions
  // claim.
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    log::Error("WritePng {}: the image is empty", path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    log::Error("WritePng {}: the file could not be written", path);
    return false;
  }
  return true;
}

ImageData LoadImageFile(const std::string& path) {
  ImageData image;
  int channels = 0;
  // The final 4 makes stb expand any file to RGBA; channels receives the file's own count and is
  // not used.
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) {
    log::Error("ImageData {}: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return {};
  }
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  stbi_image_free(data);
  return image;
}

}  // namespace platform
