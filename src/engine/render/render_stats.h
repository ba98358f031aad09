#pragma once
// What the last frame cost: GL draw calls, triangles, culling, and the heap and GPU buffer growth
// that a warm frame should not have.
#include <cstdint>

namespace engine {

struct RenderStats {
  /// Every glDraw* call of the frame, the shadow pass included.
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int triangles = 0;
  /// Moving renderers and static batches drawn, and those the view frustum left out.
  int visible = 0;
  int culled = 0;
  int staticBatches = 0;
  /// Merged draws of small moving renderers in the view (one per material), and the renderers drawn
  /// through them; the shadow pass merges its small casters into one more draw.
  int dynamicBatches = 0;
  int dynamicBatchedRenderers = 0;
  int particles = 0;
  /// UI draw commands (screen and world lists).
  int uiCommands = 0;
  /// Heap allocations by the renderer's own containers (and growth of the UI lists) this frame.
  std::uint64_t allocations = 0;
  /// GPU buffers that had to be made larger this frame.
  int bufferGrowths = 0;
  int textureUploads = 0;
  /// Milliseconds of this thread spent before the first GL call: culling, sorting, batches, particle
  /// quads, UI lists (the driver's share of the frame is not in it).
  double prepareMs = 0;
};

}  // namespace engine
