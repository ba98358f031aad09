#pragma once
// Lays out UTF-8 text in a box from glyph metrics: explicit line breaks, greedy wrapping at spaces and
// between CJK characters (a word wider than the box is cut between letters), then the anchor places the
// block. Units are pixels at the raster size, y up. Storage is kept between calls: a warm layout
// allocates nothing.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  /// Pen position on the baseline.
  float x = 0, y = 0;
};

struct TextLine {
  /// Left end of the line and its baseline.
  float x = 0, baseline = 0;
  /// Advances of the line without its trailing spaces.
  float width = 0;
  /// The line's range in glyphs().
  std::size_t firstGlyph = 0, glyphCount = 0;
};

class TextLayout {
 public:
  /// Replaces the layout. `wrap` breaks lines wider than the box; without it lines only break at "\n".
  /// Broken UTF-8 bytes show as U+FFFD. No font: no lines, no glyphs.
  void Build(Font& font, std::string_view text, int pixelSize, const Rect& box, TextAnchor alignment,
             bool wrap);

  /// Every character with its pen position, in reading order (spaces included; they have no bitmap).
  const std::vector<PlacedGlyph>& glyphs() const { return placed_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  const FontMetrics& metrics() const { return metrics_; }

 private:
  struct Item {
    char32_t codepoint;
    const Glyph* glyph;
  };
  std::vector<Item> items_;
  std::vector<PlacedGlyph> placed_;
  std::vector<TextLine> lines_;
  FontMetrics metrics_;
};

/// The next code point of `s` at `i` (advanced past it); a broken byte gives U+FFFD and advances by one.
char32_t DecodeUtf8(std::string_view s, std::size_t& i);

}  // namespace engine::ui
