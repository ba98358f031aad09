/*
 * Builds a DrawList by appending vertices and indices while the last command in use counts the
 * indices it covers. Begin attaches the list, a texture choice opens or continues a batch,
 * geometry calls extend it, and End trims the list and detaches it. The count of commands in use
 * is kept apart from the vector's size, so old commands stay in place to be overwritten.
 */
#include "engine/ui/draw_list_writer.h"

#include <cmath>

#include "engine/ui/glyph_atlas.h"

namespace engine::ui {
namespace {

std::uint32_t Channel(float v) {
  const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
  // Rounds to nearest: 0.5 becomes 127.5 and then 128, where a plain cast would give 127.
  return static_cast<std::uint32_t>(std::lround(c * 255.0f));
}

}  // namespace

std::uint32_t PackColor(const Color& c) {
  return Channel(c.r) | (Channel(c.g) << 8) | (Channel(c.b) << 16) | (Channel(c.a) << 24);
}

void DrawListWriter::Begin(DrawList& out) {
  out_ = &out;
  // Commands are left alone here: clearing them would destroy the sprite strings whose storage is
  // reused.
  out.vertices.clear();
  out.indices.clear();
  used_ = 0;
}

void DrawListWriter::End() {
  if (!out_) return;
  // Only the last command can be empty, since UseTexture takes over an empty one before opening
  // another.
  if (used_ > 0 && out_->commands[used_ - 1].indexCount == 0) --used_;
  // Kept, not destroyed: a list whose length changes from frame to frame (a scrolling list) would
  // otherwise allocate the sprite strings again each time it grows back.
  while (out_->commands.size() > used_) {
    out_->spareCommands.push_back(std::move(out_->commands.back()));
    out_->commands.pop_back();
  }
  out_ = nullptr;
}

DrawCommand& DrawListWriter::Current() {
  if (used_ == 0) UseTexture(nullptr, {}, false, {});
  return out_->commands[used_ - 1];
}

void DrawListWriter::UseTexture(const CpuImage* image, std::string_view sprite, bool alphaTexture,
                                const Rect& clip) {
  if (used_ > 0) {
    const DrawCommand& c = out_->commands[used_ - 1];
    if (c.texture.image == image && c.texture.sprite == sprite && c.alphaTexture == alphaTexture &&
        c.clip == clip) {
      return;
    }
  }
  // A batch that got no geometry is taken over rather than left empty.
  if (used_ == 0 || out_->commands[used_ - 1].indexCount > 0) {
    // Below the vector's size, the slot still holds a command of the previous build and is simply
    // overwritten; growth draws on the spares before allocating.
    if (used_ == out_->commands.size()) {
      if (out_->spareCommands.empty()) {
        out_->commands.emplace_back();
      } else {
        out_->commands.push_back(std::move(out_->spareCommands.back()));
        out_->spareCommands.pop_back();
      }
    }
    ++used_;
  }
  // `used_` is above 0 by now, so Current returns the slot and does not call back into this
  // method.
  DrawCommand& c = Current();
  c.texture.image = image;
  c.texture.sprite.assign(sprite);
  c.alphaTexture = alphaTexture;
  c.clip = clip;
  // Batches cover consecutive index ranges, so a new one starts where the indices end now.
  c.firstIndex = static_cast<std::uint32_t>(out_->indices.size());
  c.indexCount = 0;
}

Vector2 DrawListWriter::UsePlain(const GlyphAtlas* atlas, const Rect& clip) {
  if (!atlas || atlas->pageCount() == 0) {
    UseTexture(nullptr, {}, false, clip);
    return {0, 0};
  }
  // Checked first because Current would open an untextured batch on an empty list.
  if (used_ > 0) {
    const DrawCommand& c = Current();
    // Any page of the atlas will do, so a fill drawn after text on a later page doesn't split the
    // batch. This relies on the white UV being valid on every page.
    if (c.alphaTexture && c.clip == clip && c.texture.sprite.empty() && atlas->HoldsPage(c.texture.image)) {
      return atlas->whiteUv();
    }
  }
  UseTexture(atlas->page(0), {}, true, clip);
  return atlas->whiteUv();
}

void DrawListWriter::Quad(const DrawVertex (&corners)[4]) {
  const auto base = static_cast<std::uint32_t>(out_->vertices.size());
  out_->vertices.insert(out_->vertices.end(), corners, corners + 4);
  // Two triangles sharing the diagonal from corner 0 to corner 2: with base 4 they are 4, 5, 6 and
  // 4, 6, 7.
  const std::uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  out_->indices.insert(out_->indices.end(), idx, idx + 6);
  Current().indexCount += 6;
}

// A ring of 5 points gives 3 triangles and 9 indices, all sharing the first vertex. Fewer than 3
// points add nothing, not even vertices.
void DrawListWriter::Fan(const DrawVertex* ring, std::size_t count) {
  if (count < 3) return;
  const auto base = static_cast<std::uint32_t>(out_->vertices.size());
  out_->vertices.insert(out_->vertices.end(), ring, ring + count);
  for (std::uint32_t k = 1; k + 1 < count; ++k) {
    const std::uint32_t idx[3] = {base, base + k, base + k + 1};
    out_->indices.insert(out_->indices.end(), idx, idx + 3);
  }
  Current().indexCount += static_cast<std::uint32_t>((count - 2) * 3);
}

// Indices are shifted by the vertices already present: with 10 in the list, index 2 becomes 12.
// The source arrays must not lie inside the list itself, as growing it may move its storage.
void DrawListWriter::Append(const DrawVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                            std::size_t indexCount) {
  const auto base = static_cast<std::uint32_t>(out_->vertices.size());
  out_->vertices.insert(out_->vertices.end(), vertices, vertices + vertexCount);
  const std::size_t at = out_->indices.size();
  out_->indices.resize(at + indexCount);
  std::uint32_t* to = out_->indices.data() + at;
  for (std::size_t k = 0; k < indexCount; ++k) to[k] = base + indices[k];
  Current().indexCount += static_cast<std::uint32_t>(indexCount);
}

}  // namespace engine::ui
