// Font: a TrueType font and the glyph atlas its labels draw from.
//
// Models: metrics and glyph outlines read with stb_truetype from a font file
// (Debian font packages), and one RGBA atlas texture (white, coverage in
// alpha) into which glyphs are rasterised on first use at the pixel size they
// appear on screen, so text stays sharp at any window size. Sizes are the em
// size: a label of size 60 has 60-unit-high letters' em box.
// Use: auto font = Font::Default();               // the game's rounded font
//      float w = font->Advance(U'A', 60);         // layout units
//      const Font::Glyph& g = font->GetGlyph(U'A', 90);  // 90 px on screen
// When the atlas is full it is cleared and refilled by the glyphs asked for
// next (labels rebuild their triangles every frame, so nothing stale stays).
// Does not: shape complex scripts, fall back to another font for missing
// glyphs (they draw the font's missing-glyph box), or hint.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/sprite.h"

namespace platform {

class Font {
 public:
  struct Glyph {
    /// Box relative to the pen on the baseline, in units of the em size
    /// (multiply by the label's size).
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    bool empty = true;  ///< nothing to draw (a space)
  };

  /// Loads a font file; nullptr (and a logged error) when it cannot be read.
  static std::shared_ptr<Font> Load(const std::string& path);
  /// The interface font: Comfortaa Bold, falling back to DejaVu Sans Bold.
  /// Cached; nullptr only when neither file exists.
  static std::shared_ptr<Font> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Vertical metrics in layout units for a label of `size`.
  float Ascent(float size) const { return ascent_ * size; }
  float Descent(float size) const { return descent_ * size; }  ///< negative
  float LineGap(float size) const { return lineGap_ * size; }
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  /// The glyph rasterised at `pixelSize` screen pixels per em (rounded, at
  /// least 4, at most 256).
  const Glyph& GetGlyph(char32_t codepoint, int pixelSize);

  const std::shared_ptr<UiTexture>& atlas() const { return atlas_; }
  const std::string& path() const { return path_; }

 private:
  Font() = default;
  bool Pack(int w, int h, int& x, int& y);
  void ClearAtlas();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::vector<unsigned char> data_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;  // per em
  float emScale_ = 1.0f;                                     // font units → em
  std::shared_ptr<UiTexture> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  mutable std::unordered_map<char32_t, float> advances_;
};

}  // namespace platform
