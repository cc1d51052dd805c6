/*
 * Turns a string into positioned lines of code points and then into textured quads. LayoutAt
 * breaks and places the text at one size; LayoutFitted picks the size, and CachedLayout keeps the
 * result until the text or a setting it depends on differs. MeshInputs and BuildMesh share that
 * kept layout, while the preferred sizes run LayoutAt afresh. Without a font a layout has no
 * lines, so code that reads them checks for that first.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/utf8.h"

namespace platform {
Vec2 TextLayout::CaretPosition(int index) const {
  if (lines.empty()) return {0.0f, 0.0f};
  const int n = static_cast<int>(codepoints.size());
  index = std::clamp(index, 0, n);
  if (index < n) return {penX[index], lines[lineOf[index]].baseline};
  return {penX[n], lines.back().baseline};
}

void Text::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  Field(v, "text", text_);
  Field(v, "fontSize", fontSize_);
  Field(v, "alignment", alignment_);
  Field(v, "wrap", wrap_);
  Field(v, "lineSpacing", lineSpacing_);
  Field(v, "bestFit", bestFit_);
  Field(v, "minSize", minSize_);
  Field(v, "maxSize", maxSize_);
  Field(v, "effect", effect_);
  ColorField(v, "effectColor", effectColor_);
  Field(v, "effectDistance", effectDistance_);
}

void Text::OnCreate() {
  Graphic::OnCreate();
  if (!font_) font_ = Font::Default();
}

TextLayout Text::LayoutAt(float size, const UiRect& r, bool wrap) const {
  TextLayout out;
  out.codepoints = utf8::Decode(text_);
  out.size = size;
  const int n = static_cast<int>(out.codepoints.size());
  out.penX.assign(n + 1, r.x);
  out.lineOf.assign(n, 0);
  if (!font_) return out;
  const std::u32string& cp = out.codepoints;
  // Kerning is skipped for a line's first code point, so a line's width never depends on the line
  // before.
  auto advance = [&](int i, int first) {
    float a = font_->Advance(cp[i], size);
    if (i > first) a += font_->Kerning(cp[i - 1], cp[i], size);
    return a;
  };
  auto widthOf = [&](int first, int end) {
    float w = 0.0f;
    for (int k = first; k < end; ++k) w += advance(k, first);
    return w;
  };

  // Line breaks: explicit, then greedy at the last space, else mid-word.
  std::vector<std::pair<int, int>> spans;  // first, end (exclusive)
  int first = 0, lastSpace = -1;
  float pen = 0.0f;
  for (int i = 0; i < n;) {
    const char32_t c = cp[i];
    if (c == U'\n') {
      spans.emplace_back(first, i);
      first = ++i;
      pen = 0.0f;
      lastSpace = -1;
      continue;
    }
    const float a = advance(i, first);
    // A space may overhang the edge, and i > first puts at least one code point on a line however
    // narrow the rect, which keeps the loop moving. With width 5, advances of 1 and no kerning,
    // "ab cdef" overflows at e (i = 5): the span 0 to 2 is stored, first becomes 3, pen becomes 2
    // for "cd", and e is tried again.
    if (wrap && c != U' ' && i > first && pen + a > r.width + 0.01f) {
      if (lastSpace >= first) {
        spans.emplace_back(first, lastSpace);
        first = lastSpace + 1;
      } else {
        spans.emplace_back(first, i);
        first = i;
      }
      lastSpace = -1;
      pen = widthOf(first, i);
      continue;
    }
    if (c == U' ') lastSpace = i;
    pen += a;
    ++i;
  }
  // Added even when empty, so with a font there is at least one line, and text ending in a break
  // gets an empty last line.
  spans.emplace_back(first, n);

  out.ascent = font_->Ascent(size);
  out.descent = font_->Descent(size);
  const float lineHeight = (out.ascent - out.descent + font_->LineGap(size)) * lineSpacing_;
  const float block = out.ascent - out.descent + lineHeight * (spans.size() - 1);
  const Vec2 place = AnchorFractions(alignment_);
  // y points up. With a height of 100, a block of 60 and place.y 0.5, the top lies 20 below the
  // rect's upper edge; a block of 120 starts 10 above it.
  const float top = r.y + r.height - (r.height - block) * place.y;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    auto [a, b] = spans[k];
    int end = b;
    while (end > a && cp[end - 1] == U' ') --end;  // trailing spaces do not count
    TextLayout::Line line;
    line.first = a;
    line.count = b - a;
    line.width = widthOf(a, end);
    line.baseline = top - out.ascent - lineHeight * k;
    float x = r.x + (r.width - line.width) * place.x;
    for (int i = a; i < b; ++i) {
      out.penX[i] = x;
      out.lineOf[i] = static_cast<int>(k);
      x += advance(i, a);
    }
    // A code point that ended the line (a break or a space) sits at its end.
    if (b < n) {
      // After a mid-word break b is the next line's first code point, and the next pass overwrites
      // both values.
      out.penX[b] = x;
      out.lineOf[b] = static_cast<int>(k);
    } else {
      out.penX[n] = x;
    }
    out.lines.push_back(line);
  }
  return out;
}

TextLayout Text::Layout() const { return CachedLayout(); }

const TextLayout& Text::CachedLayout() const {
  const UiRect rect = rectTransform().rect();
  LayoutKey key{font_, fontSize_, rect, alignment_, wrap_, lineSpacing_, bestFit_, minSize_, maxSize_};
  // The text is compared apart from the key. The key holds a shared font pointer, so the old font
  // stays alive and a new one cannot pass for it by reusing its address.
  if (layoutValid_ && key == layoutKey_ && layoutText_ == text_) return layout_;
  layout_ = LayoutFitted(rect);
  layoutKey_ = std::move(key);
  layoutText_ = text_;
  layoutValid_ = true;
  ++layoutCount_;
  return layout_;
}

TextLayout Text::LayoutFitted(const UiRect& r) const {
  if (!bestFit_) return LayoutAt(fontSize_, r, wrap_);
  // The largest whole size that fits, found by halving the range.
  auto fits = [&](const TextLayout& l) {
    const float lineHeight = (l.ascent - l.descent + (font_ ? font_->LineGap(l.size) : 0.0f)) * lineSpacing_;
    const float height = l.ascent - l.descent + lineHeight * (l.lines.size() - 1);
    float width = 0.0f;
    for (const auto& line : l.lines) width = std::max(width, line.width);
    return height <= r.height + 0.01f && width <= r.width + 0.01f;
  };
  int lo = static_cast<int>(std::floor(minSize_)), hi = static_cast<int>(std::floor(maxSize_));
  while (lo < hi) {
    // Rounding up matters: with lo 10 and hi 11, rounding down would try 10 again without end.
    // From 10 to 120 the first try is 65, leaving 65 to 120 or 10 to 64. The lower bound itself is
    // not tested, so it is used even if the text overflows at it.
    const int mid = (lo + hi + 1) / 2;
    if (fits(LayoutAt(static_cast<float>(mid), r, wrap_))) lo = mid;
    else hi = mid - 1;
  }
  return LayoutAt(static_cast<float>(lo), r, wrap_);
}

float Text::preferredWidth() const {
  const TextLayout l = LayoutAt(fontSize_, {0.0f, 0.0f, 1e9f, 0.0f}, false);
  float width = 0.0f;
  for (const auto& line : l.lines) width = std::max(width, line.width);
  return width;
}

float Text::preferredHeight() const {
  UiRect r = rectTransform().rect();
  const TextLayout l = LayoutAt(fontSize_, r, wrap_);
  if (!font_) return 0.0f;
  const float lineHeight = (l.ascent - l.descent + font_->LineGap(fontSize_)) * lineSpacing_;
  return l.ascent - l.descent + lineHeight * (l.lines.size() - 1);
}

std::shared_ptr<const UiTexture> Text::mainTexture() const {
  return font_ ? font_->atlas() : nullptr;
}

float Text::PixelsPerUnit() const {
  const Canvas* canvas = this->canvas();
  if (!canvas) return 1.0f;
  // Dividing by the canvas's own scale leaves only the scaling between canvas and label:
  // scaleFactor 2, label 3 and canvas 2 give 3. The floor avoids dividing by zero.
  return canvas->scaleFactor() * transform().lossyScale().x / std::max(1e-6f, canvas->transform().lossyScale().x);
}

bool Text::MeshInputs(MeshKey& key) const {
  key.Add(font_.get());
  if (!font_ || text_.empty()) return true;
  // Has to run before layoutCount_ and layout_ are read, as it refreshes both.
  CachedLayout();
  key.Add(layoutCount_);  // moves on whenever the text, font, size or rect changed
  key.Add(static_cast<int>(std::lround(layout_.size * PixelsPerUnit())));
  key.Add(font_->atlas() ? font_->atlas()->version() : 0u);  // a cleared atlas moves glyphs
  key.Add(DrawColor());
  key.Add(effect_);
  key.Add(effectColor_);
  key.Add(effectDistance_);
  return true;
}

void Text::AddGlyphs(UiMesh& mesh, const TextLayout& layout, const Vec2& offset,
                     const Color& c) const {
  const int pixelSize = static_cast<int>(std::lround(layout.size * PixelsPerUnit()));
  for (std::size_t i = 0; i < layout.codepoints.size(); ++i) {
    const char32_t cp = layout.codepoints[i];
    if (cp == U' ' || cp == U'\n') continue;
    const Font::Glyph& g = font_->GetGlyph(cp, pixelSize);
    if (g.empty) continue;
    const Vec2 pen(layout.penX[i], layout.lines[layout.lineOf[i]].baseline);
    mesh.AddRect(pen + g.min * layout.size + offset, pen + g.max * layout.size + offset, g.uvMin,
                 g.uvMax, c);
  }
}

void Text::BuildMesh(UiMesh& mesh) const {
  if (!font_ || text_.empty()) return;
  const TextLayout& layout = CachedLayout();
  const Color face = DrawColor();
  if (effect_ != Effect::None) {
    Color shade = effectColor_;
    // The effect fades with the text: 0.5 under a face at 0.5 gives 0.25.
    shade.a *= face.a;
    if (effect_ == Effect::Shadow) {
      AddGlyphs(mesh, layout, effectDistance_, shade);
    } else {
      const float d = std::abs(effectDistance_.x);
      // Scaling by about one over root two puts the diagonal copies as far out as the straight
      // ones: 3 gives 2.12 on each axis.
      const float diag = d * 0.7071f;
      for (Vec2 o : {Vec2(d, 0), Vec2(-d, 0), Vec2(0, d), Vec2(0, -d), Vec2(diag, diag),
                     Vec2(-diag, diag), Vec2(diag, -diag), Vec2(-diag, -diag)})
        AddGlyphs(mesh, layout, o, shade);
    }
  }
  // Added last so the face lies over its effect copies.
  AddGlyphs(mesh, layout, Vec2(0.0f), face);
}

}  // namespace platform
