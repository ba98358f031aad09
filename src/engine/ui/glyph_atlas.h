#pragma once
// Glyph bitmaps packed into square RGBA pages: white RGB, coverage in A, for the renderer to sample as
// alpha textures. A page never moves or changes size, so UVs handed out stay valid; a full page starts
// another. Each page keeps a white block at its top-left so plain quads can share a text batch.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/cpu_image.h"

namespace engine::ui {

class GlyphAtlas {
 public:
  /// Where a bitmap went: its page and top-left pixel (rows counted from the top).
  struct Slot {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
  };

  /// Pixels a side, at least 16; 1024 pages hold several hundred CJK glyphs at 40 px.
  explicit GlyphAtlas(int pageSize = 1024);

  /// Makes the first page (with its white block) if there is none yet.
  void EnsurePage() {
    if (pages_.empty()) AddPage();
  }
  /// Room for a width x height bitmap; false when it is larger than a page.
  bool Allocate(int width, int height, Slot& out);
  /// Copies one byte of coverage a pixel (`stride` bytes a row) into the slot and bumps the page's version.
  void Write(const Slot& slot, const std::uint8_t* coverage, int stride);

  int pageSize() const { return pageSize_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  /// Stable for the atlas's life.
  const CpuImage* page(int index) const { return pages_[static_cast<std::size_t>(index)].get(); }
  bool HoldsPage(const CpuImage* image) const;
  /// UV (0, 0 = top-left) of the middle of the white block, the same on every page.
  Vector2 whiteUv() const;

 private:
  void AddPage();

  int pageSize_;
  std::vector<std::unique_ptr<CpuImage>> pages_;
  // Shelf packing on the last page: rows of bitmaps, left to right.
  int cursorX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace engine::ui
