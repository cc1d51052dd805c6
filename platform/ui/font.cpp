/*
 * Reads a TrueType font with stb_truetype and rasterises its glyphs into one atlas texture on
 * demand. Load fills in the metrics per em, which callers scale by a label's size. GetGlyph looks
 * in the glyph cache first; on a miss it reserves room with Pack, clears the atlas if that fails,
 * and draws the coverage.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace platform {
namespace {
constexpr int kAtlasSize = 1024;
// Split evenly around a glyph, one pixel per side, so neighbours lie two empty pixels apart and
// texture filtering does not mix them.
constexpr int kPadding = 2;
}  // namespace

// stb keeps a pointer to the font bytes in info, so data_ must stay alive and unchanged as long as
// this is used.
struct Font::Impl {
  stbtt_fontinfo info{};
};

// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("Font {} cannot be read", path);
    return nullptr;
  }
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<Font> font(new Font());
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->impl_ = std::make_unique<Impl>();
  font->path_ = path;
  const unsigned char* data = font->data_.data();
  // The empty test comes first so that stb never reads from an empty buffer.
  if (font->data_.empty() ||
      !stbtt_InitFont(&font->impl_->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
    log::Error("Font {} is not a TrueType font", path);
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
  // Scales one em to 1, making the metrics fractions of an em: with 1000 units per em, an ascent
  // of 800 becomes 0.8, or 48 at size 60.
  font->emScale_ = stbtt_ScaleForMappingEmToPixels(&font->impl_->info, 1.0f);
  font->ascent_ = ascent * font->emScale_;
  font->descent_ = descent * font->emScale_;
  font->lineGap_ = gap * font->emScale_;
  font->atlas_ = std::make_shared<UiTexture>(kAtlasSize, kAtlasSize);
  return font;
}

// The search runs once; a null result is kept as well, so fonts installed later are not picked up
// by a running program.
std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    for (const char* path : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
      if (std::filesystem::exists(path))
        if (auto f = Load(path)) return f;
    log::Error("No interface font found (install fonts-comfortaa or fonts-dejavu-core)");
    return std::shared_ptr<Font>();
  }();
  return font;
}

// Cached per em, so one entry per codepoint serves every size.
float Font::Advance(char32_t codepoint, float size) const {
  auto it = advances_.find(codepoint);
  if (it == advances_.end()) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    it = advances_.emplace(codepoint, advance * emScale_).first;
  }
  return it->second * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                       static_cast<int>(right)) *
         emScale_ * size;
}

// Ends the life of every Glyph reference handed out before, and their texture coordinates no
// longer match the pixels. The texture object itself stays, so holders of atlas() keep a valid
// pointer.
void Font::ClearAtlas() {
  glyphs_.clear();
  std::fill(atlas_->pixels().begin(), atlas_->pixels().end(), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  atlas_->MarkChanged();
}

// Fills rows from left to right, each as high as its tallest glyph. At shelfX_ 1000 a glyph 30
// wide needs 1032, more than 1024, so a new row starts above. The first test rejects what would
// not fit even an empty atlas.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (w + kPadding > kAtlasSize || h + kPadding > kAtlasSize) return false;
  if (shelfX_ + w + kPadding > kAtlasSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > kAtlasSize) return false;
  x = shelfX_ + kPadding / 2;
  y = shelfY_ + kPadding / 2;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  // The clamped size is at most 256 and fits the low 16 bits, so keys cannot collide: U+0041 at 90
  // gives 65 * 65536 + 90 = 4259930.
  const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 16) | pixelSize;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const float scale = emScale_ * pixelSize;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0,
                              &x1, &y1);
  Glyph glyph;
  const int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    if (!Pack(w, h, ax, ay)) {
      log::Info("Font atlas of {} full; clearing it", path_);
      ClearAtlas();
      Pack(w, h, ax, ay);
    }
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * h);
    stbtt_MakeCodepointBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale,
                              static_cast<int>(codepoint));
    // stb rows run top-down; the atlas keeps row 0 at the bottom.
    auto& px = atlas_->pixels();
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        // With h 10 and ay 1, bitmap row 0 lands in atlas row 10 and row 9 in atlas row 1.
        const std::size_t at = (static_cast<std::size_t>(ay + h - 1 - row) * kAtlasSize + ax + col) * 4;
        px[at] = px[at + 1] = px[at + 2] = 255;
        px[at + 3] = coverage[static_cast<std::size_t>(row) * w + col];
      }
    atlas_->MarkChanged();
    glyph.empty = false;
    // stb's y grows downwards, hence the negation and the swap of y0 and y1: y0 = -63 and y1 = 0
    // at 90 pixels give a box from 0 to 0.7 em.
    glyph.min = Vec2(x0, -y1) / static_cast<float>(pixelSize);
    glyph.max = Vec2(x1, -y0) / static_cast<float>(pixelSize);
    glyph.uvMin = Vec2(ax, ay) / static_cast<float>(kAtlasSize);
    glyph.uvMax = Vec2(ax + w, ay + h) / static_cast<float>(kAtlasSize);
  }
  // Empty glyphs are stored too, so a space is looked up in the font once per size. Map entries do
  // not move on insertion, so the reference holds until the atlas is cleared.
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace platform
