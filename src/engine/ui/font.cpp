/*
 * Loads a TrueType face and serves glyph bitmaps, metrics and kerning from it through caches.
 * GetGlyph rasterises a character the first time it is asked for at a size, copies the coverage
 * into the atlas and remembers the placement; Prepare fills the same caches ahead of drawing. Load
 * replaces the Face and its caches as a whole but keeps the atlas, and until it succeeds the
 * lookups return empty results. Default shares one font and reloads it only after SetDefaultPath.
 */
#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

struct Font::Face {
  // stbtt_fontinfo points into these bytes, so they must live, unchanged, as long as info does.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool hasKerning = false;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  // Font units by glyph pair: the positioning tables are slow to search for every pair every frame.
  std::unordered_map<std::uint64_t, int> kerning;
  std::vector<std::uint8_t> scratch;

  float Scale(int pixelSize) const {
    // Pixels per font unit: with 2048 units to the em, size 32 gives 32 / 2048 = 0.015625, so an
    // advance of 1024 units is 16 pixels.
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  }
};

Font::Font(int atlasPageSize) : atlas_(atlasPageSize) {}

Font::~Font() = default;

bool Font::loaded() const { return face_ != nullptr; }

int Font::ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, 1, kMaxPixelSize); }

bool Font::Load(const std::string& path) {
  // Old pages stay in the atlas: draw lists and the renderer may still point at them.
  face_.reset();
  path_ = path;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The file is opened at its end, so the position is its size.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) {
    Log::Error("Font " + path + ": cannot open the file; text is not drawn");
    return false;
  }
  auto face = std::make_unique<Face>();
  face->data.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(face->data.data()), size);
  // A short read leaves no data, which leads to the not-a-font branch below.
  if (!in) face->data.clear();
  const int offset = face->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(face->data.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
    Log::Error("Font " + path + ": not a TrueType font or collection; text is not drawn");
    return false;
  }
  face->hasKerning = face->info.kern != 0 || face->info.gpos != 0;
  face_ = std::move(face);
  // Plain rectangles batch with text through the white block from the first frame on.
  atlas_.EnsurePage();
  return true;
}

FontMetrics Font::Metrics(int pixelSize) const {
  if (!face_) return {};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  const float s = face_->Scale(ClampPixelSize(pixelSize));
  return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(gap) * s};
}

const Glyph* Font::GetGlyph(char32_t codepoint, int pixelSize) {
  if (!face_) return nullptr;
  pixelSize = ClampPixelSize(pixelSize);
  // Size in the high 32 bits, code point in the low. Clamping comes first, so sizes 256 and 300
  // share one entry.
  const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
  if (auto it = face_->glyphs.find(key); it != face_->glyphs.end()) return &it->second;

  const stbtt_fontinfo& info = face_->info;
  const float scale = face_->Scale(pixelSize);
  Glyph g;
  g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, g.index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!stbtt_IsGlyphEmpty(&info, g.index))
    stbtt_GetGlyphBitmapBox(&info, g.index, scale, scale, &x0, &y0, &x1, &y1);
  // The box has y down: y0 = -18 and y1 = 2 give a height of 20 and, negated, a top 18 above the
  // baseline.
  const int w = x1 - x0, h = y1 - y0;
  GlyphAtlas::Slot slot;
  // A space, or a bitmap the atlas refuses, is still cached with its advance and page -1, so it is
  // not tried again.
  if (w > 0 && h > 0 && atlas_.Allocate(w, h, slot)) {
    face_->scratch.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&info, face_->scratch.data(), w, h, w, scale, scale, g.index);
    atlas_.Write(slot, face_->scratch.data(), w);
    g.left = x0;
    g.top = -y0;
    g.width = w;
    g.height = h;
    g.page = slot.page;
    const float inv = 1.0f / static_cast<float>(atlas_.pageSize());
    g.uvMin = {static_cast<float>(slot.x) * inv, static_cast<float>(slot.y) * inv};
    g.uvMax = {static_cast<float>(slot.x + w) * inv, static_cast<float>(slot.y + h) * inv};
  }
  // Map elements do not move on a rehash, so the pointer holds until Load drops the Face.
  return &face_->glyphs.emplace(key, g).first->second;
}

void Font::Prepare(std::string_view utf8, int pixelSize) {
  if (!face_) return;
  const Glyph* prev = nullptr;
  for (std::size_t i = 0; i < utf8.size();) {
    const Glyph* g = GetGlyph(utf8::Decode(utf8, i), pixelSize);
    if (prev && g) Kerning(*prev, *g, pixelSize);
    prev = g;
  }
}

float Font::Kerning(const Glyph& left, const Glyph& right, int pixelSize) const {
  if (!face_ || !face_->hasKerning) return 0;
  // No pixel size in the key, as the cached value is in font units and is scaled on return; the
  // order of the pair matters.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(left.index)) << 32) |
                            static_cast<std::uint32_t>(right.index);
  auto it = face_->kerning.find(key);
  if (it == face_->kerning.end()) {
    it = face_->kerning.emplace(key, stbtt_GetGlyphKernAdvance(&face_->info, left.index, right.index)).first;
  }
  return it->second ? static_cast<float>(it->second) * face_->Scale(ClampPixelSize(pixelSize)) : 0;
}

namespace {

std::string& RequestedDefaultPath() {
  static std::string path;
  return path;
}
int g_defaultPathSerial = 0;

}  // namespace

void Font::SetDefaultPath(std::string path) {
  RequestedDefaultPath() = std::move(path);
  // Bumped even for an unchanged path, so the next Default loads again.
  ++g_defaultPathSerial;
}

std::string Font::DefaultPath() {
  if (!RequestedDefaultPath().empty()) return RequestedDefaultPath();
  if (const char* env = std::getenv("VL_FONT"); env && *env) return env;
  return kSystemFontPath;
}

Font& Font::Default() {
  static Font font;
  static int loadedSerial = -1;
  // One attempt per path: a missing font is reported once, not every frame.
  if (loadedSerial != g_defaultPathSerial) {
    loadedSerial = g_defaultPathSerial;
    font.Load(DefaultPath());
  }
  return font;
}

}  // namespace engine::ui
