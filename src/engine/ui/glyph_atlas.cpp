/*
 * Packs glyph coverage into RGBA pages, left to right in shelves. Allocate reserves a slot on the
 * last page and adds a page when the shelf would pass the bottom; Write then fills the slot's
 * alpha and bumps the page version. AddPage resets the cursor, so earlier pages get no new slots.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine::ui {
namespace {

// Transparent pixels between bitmaps, so linear filtering never reads a neighbour.
constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(pageSize, 16)) {}

void GlyphAtlas::AddPage() {
  auto page = std::make_unique<CpuImage>();
  page->Resize(pageSize_, pageSize_);
  // White everywhere: the renderer takes the colour from the vertex and the coverage from A.
  for (std::size_t i = 0; i < page->rgba.size(); i += 4) {
    page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
  }
  for (int y = 0; y < kWhiteBlock; ++y) {
    for (int x = 0; x < kWhiteBlock; ++x) {
      page->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pageSize_) +
                  static_cast<std::size_t>(x)) *
                     4 +
                 3] = 255;
    }
  }
  pages_.push_back(std::move(page));
  // The first shelf starts right of the white block and is at least as tall, so no glyph
  // overwrites it.
  cursorX_ = kWhiteBlock + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kWhiteBlock + kPadding;
}

bool GlyphAtlas::Allocate(int width, int height, Slot& out) {
  const int w = width + kPadding, h = height + kPadding;
  if (width < 0 || height < 0 || w > pageSize_ || h > pageSize_) return false;
  if (pages_.empty()) AddPage();
  if (cursorX_ + w > pageSize_) {
    shelfY_ += shelfHeight_;
    cursorX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > pageSize_) AddPage();
  out = {pageCount() - 1, cursorX_, shelfY_, width, height};
  cursorX_ += w;
  // The tallest bitmap sets the shelf height: on a new page a 20 x 30 bitmap goes to x 5, y 0,
  // moves the cursor to 26 and makes the shelf 31 high.
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void GlyphAtlas::Write(const Slot& slot, const std::uint8_t* coverage, int stride) {
  if (slot.page < 0 || slot.page >= pageCount()) return;
  CpuImage& img = *pages_[static_cast<std::size_t>(slot.page)];
  for (int row = 0; row < slot.height; ++row) {
    const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(row) * stride;
    std::uint8_t* dst =
        &img.rgba[(static_cast<std::size_t>(slot.y + row) * static_cast<std::size_t>(img.width) +
                   static_cast<std::size_t>(slot.x)) *
                  4];
    // Only alpha changes; the white RGB from AddPage stays.
    for (int col = 0; col < slot.width; ++col) dst[col * 4 + 3] = src[col];
  }
  ++img.version;
}

bool GlyphAtlas::HoldsPage(const CpuImage* image) const {
  for (const auto& p : pages_) {
    if (p.get() == image) return true;
  }
  return false;
}

Vector2 GlyphAtlas::whiteUv() const {
  // The block's centre: 4 * 0.5 / 1024 is about 0.00195.
  const float c = static_cast<float>(kWhiteBlock) * 0.5f / static_cast<float>(pageSize_);
  return {c, c};
}

}  // namespace engine::ui
