// Text: a label drawn with a TrueType font.
//
// Models: a UTF-8 string laid out inside the rect: em size in reference
// pixels, 9-way alignment, wrapping at spaces (a word longer than the line is
// broken), explicit line breaks, line spacing as a multiple of the font's
// line height, and optional best fit (the largest whole size between
// minSize and maxSize that fits the rect). An outline (eight offset copies)
// or a drop shadow in effectColor keeps the label readable over the game.
// Glyphs are rasterised at the size they appear on screen.
// Use: auto& t = o.AddComponent<Text>(); t.SetText("LEVEL 3"); t.SetFontSize(72);
//      t.SetAlignment(TextAnchor::MiddleCenter); t.SetEffect(Text::Effect::Outline);
// The layout is kept between frames and done again only when something it
// depends on changed (layoutCount() counts the times it was done).
// Layout() returns the line and character positions (the input field's caret
// uses them); preferredWidth/preferredHeight are what the text needs unwrapped.
// Does not: mark up rich text, or clip characters that overflow the rect
// (they are drawn; see rect_mask.h for clipping).
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace platform {

/// Where text sits in its rect.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// Where an anchor sits: x 0 left, 0.5 centre, 1 right; y 0 top, 0.5
/// middle, 1 bottom (layout groups place their children by it too).
inline Vec2 AnchorFractions(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

/// A laid-out label, in rect coordinates.
struct TextLayout {
  struct Line {
    int first = 0;       ///< index of the first code point
    int count = 0;       ///< code points on the line (a break or space that ends it excluded)
    float width = 0.0f;
    float baseline = 0.0f;
  };
  std::u32string codepoints;
  std::vector<Line> lines;
  /// Pen x before each code point, and after the last one of its line (one
  /// more entry than code points on each line, indexed by code point; see
  /// CaretX).
  std::vector<float> penX;
  std::vector<int> lineOf;  ///< line index of each code point
  float size = 0.0f;        ///< the em size used (best fit may change it)
  float ascent = 0.0f;
  float descent = 0.0f;

  /// Pen position before code point `index` (index == size: after the last).
  Vec2 CaretPosition(int index) const;
};

class Text final : public Graphic {
 public:
  enum class Effect { None, Outline, Shadow };

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
  /// Em size in reference pixels.
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
  bool wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }
  /// Multiple of the font's line height.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool on, float minSize = 10.0f, float maxSize = 120.0f) {
    bestFit_ = on;
    minSize_ = minSize;
    maxSize_ = maxSize;
  }

  Effect effect() const { return effect_; }
  void SetEffect(Effect effect) { effect_ = effect; }
  const Color& effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& c) { effectColor_ = c; }
  /// Outline thickness or shadow offset, reference pixels (shadow: x right, y up).
  const Vec2& effectDistance() const { return effectDistance_; }
  void SetEffectDistance(const Vec2& d) { effectDistance_ = d; }

  /// The text laid out in the current rect. The layout is kept and worked
  /// out again only when the text, font, size, rect or a layout setting
  /// changed since the last call.
  TextLayout Layout() const;
  /// How many times this label has been laid out (the kept layout reused
  /// does not count).
  int layoutCount() const { return layoutCount_; }
  /// Width and height the text needs on one line per explicit line break.
  float preferredWidth() const;
  float preferredHeight() const;

  void BuildMesh(UiMesh& mesh) const override;
  std::shared_ptr<const UiTexture> mainTexture() const override;

  /// Stored fields: Graphic's, "text", "fontSize", "alignment" (TextAnchor
  /// names), "wrap", "lineSpacing", "bestFit", "minSize", "maxSize",
  /// "effect" ("None", "Outline", "Shadow"), "effectColor", "effectDistance".
  /// The font is the default one unless code sets another.
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  bool MeshInputs(MeshKey& key) const override;

 private:
  /// Screen pixels per layout unit: glyphs are rasterised at their drawn size.
  float PixelsPerUnit() const;
  // What a layout depends on besides the text: font, size, rect, alignment,
  // wrap, line spacing, best fit with its sizes.
  using LayoutKey = std::tuple<std::shared_ptr<Font>, float, UiRect, TextAnchor, bool, float, bool, float, float>;
  const TextLayout& CachedLayout() const;
  TextLayout LayoutFitted(const UiRect& r) const;
  TextLayout LayoutAt(float size, const UiRect& r, bool wrap) const;
  void AddGlyphs(UiMesh& mesh, const TextLayout& layout, const Vec2& offset, const Color& c) const;

  std::string text_;
  std::shared_ptr<Font> font_;
  float fontSize_ = 48.0f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
  bool bestFit_ = false;
  float minSize_ = 10.0f;
  float maxSize_ = 120.0f;
  Effect effect_ = Effect::None;
  Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 effectDistance_{3.0f, -3.0f};
  mutable TextLayout layout_;
  mutable std::string layoutText_;
  mutable LayoutKey layoutKey_;
  mutable bool layoutValid_ = false;
  mutable int layoutCount_ = 0;
};

KNIFELINE_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
KNIFELINE_ENUM_NAMES(Text::Effect, "None", "Outline", "Shadow")

}  // namespace platform
