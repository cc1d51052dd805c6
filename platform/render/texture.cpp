/*
 * Makes textures from a plain colour, a computed spot or an image file, and caches those loaded by
 * resource path. TextureLibrary::Load turns a key into a file path under the root, reads it
 * through Texture::FromFile and stores the result under the key. Root and cache sit in one shared
 * state. White and SoftSpot bypass it: each is made once, on first use, and shared by its callers.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "platform/assets/resource_path.h"
#include "platform/log/log.h"
#include "knifeline_source_dir.h"

namespace platform {
namespace {

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 is clamped to
// give 255.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct LibraryState {
  std::string root = KNIFELINE_SOURCE_DIR "/assets/Resources";
  std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
};
LibraryState& Lib() {
  static LibraryState state;
  return state;
}

}  // namespace

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
  ImageData image;
  image.width = image.height = std::max(1, size);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i + 0] = ToByte(color.r);
    image.pixels[i + 1] = ToByte(color.g);
    image.pixels[i + 2] = ToByte(color.b);
    image.pixels[i + 3] = ToByte(color.a);
  }
  auto texture = std::make_shared<Texture>(std::move(image));
  texture->name = "Solid";
  return texture;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
  ImageData image = LoadImageFile(path);
  if (image.empty()) return nullptr;
  auto texture = std::make_shared<Texture>(std::move(image));
  texture->name = std::filesystem::path(path).stem().string();
  return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = Solid(Color(1.0f));
    t->name = "White";
    return t;
  }();
  return white;
}

const std::shared_ptr<Texture>& Texture::SoftSpot() {
  static const std::shared_ptr<Texture> spot = [] {
    constexpr int kSize = 64;
    ImageData image;
    image.width = image.height = kSize;
    image.pixels.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Samples at pixel centres, mapping 0..63 to about -0.984..0.984, which keeps the spot
        // symmetric.
        const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        std::uint8_t* p = &image.pixels[(y * kSize + x) * 4];
        p[0] = p[1] = p[2] = 255;
        // Smoothstep of the falloff: halfway out a is 0.5 and the alpha byte 128; in the corners
        // it is 0.
        p[3] = ToByte(a * a * (3.0f - 2.0f * a));
      }
    }
    auto t = std::make_shared<Texture>(std::move(image));
    t->name = "SoftSpot";
    t->wrap = Wrap::Clamp;
    return t;
  }();
  return spot;
}

void TextureLibrary::SetRoot(std::string root) {
  Lib().root = std::move(root);
  // Keys are relative to the root, so old entries would answer for the wrong files. Textures
  // already handed out live on with their holders.
  Lib().cache.clear();
}
const std::string& TextureLibrary::Root() { return Lib().root; }

std::shared_ptr<Texture> TextureLibrary::Load(std::string_view path) {
  auto& lib = Lib();
  const std::string key(path);
  if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
  if (Status inside = CheckResourcePath(key); !inside) {
    log::Error("Texture \"{}\": {}", key, inside.error().reason);
    return nullptr;
  }
  auto texture = Texture::FromFile(lib.root + "/" + key + ".png");
  // A failure is not cached, so the next call for this key tries the file again.
  if (!texture) return nullptr;
  // Replaces the bare stem set by FromFile with the whole key: "Textures/Wood" instead of "Wood".
  texture->name = key;
  lib.cache.emplace(key, texture);
  return texture;
}

void TextureLibrary::Clear() { Lib().cache.clear(); }

}  // namespace platform
