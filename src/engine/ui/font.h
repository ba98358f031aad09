#pragma once
// A TrueType font (a .ttf, or the first face of a .ttc) with glyphs rasterised on demand into a shared
// atlas, cached per pixel size. Sizes are em sizes in pixels, clamped to 1..kMaxPixelSize; larger text
// is drawn scaled up from the largest size. A font that failed to load has no glyphs: text draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/glyph_atlas.h"

namespace engine::ui {

struct Glyph {
  /// The font's glyph index (0: the font has no such character; its "missing" box is drawn).
  int index = 0;
  /// Pen advance in pixels.
  float advance = 0;
  /// Bitmap box from the pen position on the baseline, pixels, y up: left edge, top edge, size.
  int left = 0, top = 0, width = 0, height = 0;
  /// Atlas page and UVs (0, 0 = top-left of the page); page -1 when there is no bitmap (a space).
  int page = -1;
  Vector2 uvMin, uvMax;
};

struct FontMetrics {
  /// Pixels above the baseline (ascent, > 0) and below it (descent, < 0), and the gap between lines.
  float ascent = 0, descent = 0, lineGap = 0;
  float lineHeight() const { return ascent - descent + lineGap; }
};

class Font {
 public:
  static constexpr int kMaxPixelSize = 256;
  /// The system's CJK font, used unless VL_FONT names another file.
  static constexpr const char* kSystemFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  explicit Font(int atlasPageSize = 1024);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Replaces the font (and drops its glyphs). False, with one error line naming the path, when the
  /// file is missing or not a font.
  bool Load(const std::string& path);
  bool loaded() const;
  const std::string& path() const { return path_; }

  FontMetrics Metrics(int pixelSize) const;
  /// The glyph of a code point at a size, rasterised at first use; nullptr when no font is loaded.
  const Glyph* GetGlyph(char32_t codepoint, int pixelSize);
  /// Extra advance in pixels between two glyphs of the same size (negative pulls them together).
  float Kerning(const Glyph& left, const Glyph& right, int pixelSize) const;
  /// Rasterises the glyphs of a UTF-8 text at a size, and caches its neighbours' kerning, so that
  /// showing it later allocates nothing (names known before a race, shown when someone joins).
  void Prepare(std::string_view utf8, int pixelSize);
  const GlyphAtlas& atlas() const { return atlas_; }
  static int ClampPixelSize(int pixelSize);

  /// The font screens and labels use: loaded at first use from SetDefaultPath's path, else the
  /// VL_FONT environment variable, else kSystemFontPath. A failed load is reported once.
  static Font& Default();
  /// Takes effect at the next Default() (an empty path goes back to VL_FONT / the system font).
  static void SetDefaultPath(std::string path);
  static std::string DefaultPath();

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  std::string path_;
  GlyphAtlas atlas_;
};

}  // namespace engine::ui
