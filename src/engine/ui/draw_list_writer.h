#pragma once
// Appends geometry to a DrawList in batches: a new command starts only when the texture, the clip or the
// alpha-texture flag changes. Reuses the list's storage, commands included (their sprite strings keep
// their capacity), so rebuilding a list of the same shape every frame allocates nothing.
#include <cstdint>
#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class GlyphAtlas;

/// 0xAABBGGRR from a colour with channels clamped to 0..1.
std::uint32_t PackColor(const Color& c);

class DrawListWriter {
 public:
  /// Starts over on `out`: the old geometry goes, the storage stays.
  void Begin(DrawList& out);
  /// Drops the commands left over from the previous build. The list is complete after this.
  void End();

  /// Geometry from now on samples this texture inside this clip.
  void UseTexture(const CpuImage* image, std::string_view sprite, bool alphaTexture, const Rect& clip);
  /// Geometry from now on is plain colour: it joins the current batch when that samples a page of
  /// `atlas` (through its white block), else starts one on the atlas's first page, or untextured when the
  /// atlas is empty. Returns the UV to give its vertices.
  Vector2 UsePlain(const GlyphAtlas* atlas, const Rect& clip);

  /// Corners in order bottom-left, bottom-right, top-right, top-left (counter-clockwise as seen).
  /// Without a UseTexture / UsePlain before, the batch is untextured and unclipped.
  void Quad(const DrawVertex (&corners)[4]);
  /// A polygon that every ray from its first vertex crosses once, as a fan around that vertex.
  void Fan(const DrawVertex* ring, std::size_t count);
  /// Triangles as given: `indices` count from `vertices[0]`.
  void Append(const DrawVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
              std::size_t indexCount);

  std::size_t commandCount() const { return used_; }

 private:
  DrawCommand& Current();
  DrawList* out_ = nullptr;
  std::size_t used_ = 0;
};

}  // namespace engine::ui
