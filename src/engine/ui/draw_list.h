#pragma once
// What the UI (screen canvases and world text labels) asks the renderer to draw: textured, coloured
// triangles in batches. Built on the CPU without any graphics API; the renderer only uploads and draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/cpu_image.h"
#include "engine/ui/rect.h"

namespace engine::ui {

struct DrawVertex {
  /// Screen lists: pixels, origin bottom-left, z unused (0). World lists: metres.
  Vector3 position;
  Vector2 uv;
  /// 0xAABBGGRR (bytes R, G, B, A in memory order).
  std::uint32_t rgba = 0xffffffffu;
};

/// Which texture a batch samples: a CPU image (font atlas, white pixel), or a sprite by resource path
/// ("Sprites/coin" is assets/Sprites/coin.png). Neither set: plain white.
struct DrawTexture {
  const CpuImage* image = nullptr;
  std::string sprite;
  bool operator==(const DrawTexture&) const = default;
};

struct DrawCommand {
  DrawTexture texture;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  /// Scissor in pixels (screen lists only); width 0 means none.
  Rect clip;
  /// Sampled alpha only (glyphs): colour comes from the vertex.
  bool alphaTexture = false;
};

struct DrawList {
  std::vector<DrawVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawCommand> commands;
  /// Commands a shorter build left over, kept with their sprite strings' storage for a longer one.
  std::vector<DrawCommand> spareCommands;
  /// Keeps the capacity, so a warm list allocates nothing.
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace engine::ui
