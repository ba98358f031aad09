#pragma once
// An RGBA8 picture kept on the CPU (font atlases, generated textures, screenshots). The renderer
// uploads it once per `version`: whoever changes the pixels bumps it.
#include <cstdint>
#include <vector>

namespace engine {

struct CpuImage {
  int width = 0;
  int height = 0;
  /// Row-major from the top row, 4 bytes a pixel.
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 0;

  void Resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    ++version;
  }
};

}  // namespace engine
