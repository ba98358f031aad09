/*
 * Breaks text into lines and places its glyphs in a box, with y growing upwards. Build decodes the
 * text into items, cuts the items into line ranges, then positions each line and fills placed_.
 * Until that last pass the lines index items_; afterwards they index placed_.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Scripts written without spaces: a line may break before and after each character.
bool BreaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

// Build's loop has no increment of its own and relies on i being moved past the character.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) { return utf8::Decode(s, i); }

void TextLayout::Build(Font& font, std::string_view text, int pixelSize, const Rect& box,
                       TextAnchor alignment, bool wrap) {
  items_.clear();
  placed_.clear();
  lines_.clear();
  metrics_ = {};
  if (!font.loaded() || text.empty()) return;
  pixelSize = Font::ClampPixelSize(pixelSize);
  metrics_ = font.Metrics(pixelSize);
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = DecodeUtf8(text, i);
    // Dropped so that a CR LF pair makes one line break.
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    items_.push_back({cp, cp == '\n' ? nullptr : font.GetGlyph(cp, pixelSize)});
  }
  // Width of item i when it follows item i - 1 on the same line.
  auto step = [&](std::size_t i, std::size_t lineBegin) {
    const Glyph* g = items_[i].glyph;
    if (!g) return 0.0f;
    const Glyph* prev = i > lineBegin ? items_[i - 1].glyph : nullptr;
    return g->advance + (prev ? font.Kerning(*prev, *g, pixelSize) : 0.0f);
  };
  // Without a width every character would overflow, so such a box turns wrapping off.
  wrap = wrap && box.width > 0;

  // Line ranges, in items for now.
  const std::size_t n = items_.size();
  // Each pass emits one line. Text ending in a line feed gets a last empty line: "a\n" makes two.
  for (std::size_t begin = 0;;) {
    float x = 0;
    std::size_t breakAt = kNone, i = begin;
    for (; i < n; ++i) {
      const char32_t cp = items_[i].codepoint;
      if (cp == '\n') break;
      const bool space = cp == ' ', cjk = BreaksAround(cp);
      // Noted before the overflow test, so the character that does not fit can itself start the
      // next line.
      if (cjk && i > begin) breakAt = i;
      const float w = step(i, begin);
      // Spaces may hang over the edge. The first item is accepted however wide, which guarantees
      // progress, and the small margin absorbs float rounding.
      if (wrap && !space && i > begin && x + w > box.width + 0.01f) break;
      x += w;
      if (space || cjk) breakAt = i + 1;
    }
    if (i == n) {
      lines_.push_back({0, 0, 0, begin, n - begin});
      break;
    }
    if (items_[i].codepoint == '\n') {
      lines_.push_back({0, 0, 0, begin, i - begin});
      begin = i + 1;
      continue;
    }
    // Wrapped: at the last break opportunity, else inside the word; the spaces at the cut go, and so
    // does a line break right after them.
    const std::size_t end = breakAt != kNone && breakAt > begin ? breakAt : i;
    // With advances of 10, no kerning and a box of 40, "ab cd" overflows at d; the last break is
    // after the space, so this line is "ab " and the next starts at c.
    lines_.push_back({0, 0, 0, begin, end - begin});
    begin = end;
    while (begin < n && items_[begin].codepoint == ' ') ++begin;
    if (begin < n && items_[begin].codepoint == '\n') ++begin;
    if (begin == n) break;
  }

  // Place the block by the anchor, then each line.
  const float lineHeight = metrics_.lineHeight();
  // At least one line exists by now, even if every character was dropped, so the subtraction
  // cannot wrap around. Three lines of height 15 with ascent 10 and descent -4 take 30 + 14 = 44.
  const float blockHeight =
      static_cast<float>(lines_.size() - 1) * lineHeight + (metrics_.ascent - metrics_.descent);
  const Vector2 fraction = AnchorFraction(alignment);
  const float top = box.y + (box.height - blockHeight) * fraction.y + blockHeight;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    TextLine& line = lines_[k];
    const std::size_t b = line.firstGlyph, e = b + line.glyphCount;
    // Trailing spaces are left out of the width, so centred and right-aligned lines align by their
    // visible text; they still get placed below.
    std::size_t visibleEnd = e;
    while (visibleEnd > b && items_[visibleEnd - 1].codepoint == ' ') --visibleEnd;
    float width = 0;
    for (std::size_t j = b; j < visibleEnd; ++j) width += step(j, b);
    line.width = width;
    line.baseline = top - metrics_.ascent - static_cast<float>(k) * lineHeight;
    line.x = box.x + (box.width - width) * fraction.x;
    // Replaces the item index, which b and e have already saved.
    line.firstGlyph = placed_.size();
    float pen = line.x;
    for (std::size_t j = b; j < e; ++j) {
      const Glyph* g = items_[j].glyph;
      // Must add the same kerning as step, or the drawn line would not match its measured width.
      if (j > b && items_[j - 1].glyph && g) pen += font.Kerning(*items_[j - 1].glyph, *g, pixelSize);
      if (g) placed_.push_back({g, pen, line.baseline});
      if (g) pen += g->advance;
    }
    line.glyphCount = placed_.size() - line.firstGlyph;
  }
}

}  // namespace engine::ui
