// Texture: an RGBA image the shaders sample, with filtering and wrapping.
//
// Use: auto t = Texture::FromFile(path); material.SetTexture("_MainTex", t);
// Texture::White() is what an unset texture property samples.
// Also loadable by resource path through TextureLibrary (material files name
// textures that way; ".png" files under the resource root).
// Does not: mipmap by hand (the GL backend asks the driver for mipmaps), or
// keep compressed formats.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/types.h"
#include "platform/render/gpu_resource.h"
#include "platform/render/image_data.h"

namespace platform {

class Texture : public GpuResource {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Repeat, Clamp };

  Texture() = default;
  explicit Texture(ImageData image) : image_(std::move(image)) {}

  std::string name;
  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Repeat;

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const ImageData& image() const { return image_; }
  void SetImage(ImageData image) { image_ = std::move(image); MarkChanged(); }

  /// A texture of one colour (size x size pixels).
  static std::shared_ptr<Texture> Solid(const Color& color, int size = 1);
  /// Reads an image file; nullptr (logged) when it cannot be read.
  static std::shared_ptr<Texture> FromFile(const std::string& path);
  /// The shared 1x1 white texture.
  static const std::shared_ptr<Texture>& White();
  /// A soft round spot (white, alpha falling off to the rim): particles.
  static const std::shared_ptr<Texture>& SoftSpot();

 private:
  ImageData image_;
};

/// Textures by resource path ("Textures/Wood" → <root>/Textures/Wood.png),
/// cached. MaterialLibrary::SetRoot moves this root too.
class TextureLibrary {
 public:
  /// Default: <source dir>/assets/Resources.
  static void SetRoot(std::string root);
  static const std::string& Root();
  static std::shared_ptr<Texture> Load(std::string_view path);
  static void Clear();
};

}  // namespace platform
