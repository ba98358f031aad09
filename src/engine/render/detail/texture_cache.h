#pragma once
// GL textures by resource path (PNG files, mipmapped, loaded on first use) and for CpuImages
// (uploaded again whenever their `version` moves). A path that cannot be loaded gets the magenta and
// black checker and one log line, once per path. Lives in one GL context.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/cpu_image.h"
#include "engine/render/detail/gl_api.h"

namespace engine {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache() { Release(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// Makes the built-in textures; call with the context current.
  void Create();
  /// Frees every texture (when the context is still the one they were made in).
  void Release();

  GLuint white() const { return white_; }
  GLuint placeholder() const { return placeholder_; }
  /// "Textures/grid" -> <asset root>/Textures/grid.png ("Textures/grid.png" also works).
  GLuint ForPath(const std::string& path);
  GLuint ForImage(const CpuImage& image);
  /// From now on `name` (a sprite path) shows `texture`, which the caller owns (a camera's target).
  void SetTarget(const std::string& name, GLuint texture);
  /// Entries of CpuImages not drawn for this many frames are dropped (their image may be gone).
  void EndFrame(std::uint64_t frame);
  /// Textures uploaded since the last call.
  int TakeUploads();

 private:
  struct ImageEntry {
    GLuint texture = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  GLuint Upload(const CpuImage& image, bool mipmaps, GLuint reuse);

  std::unordered_map<std::string, GLuint> byPath_;
  std::unordered_map<std::string, GLuint> targets_;
  std::unordered_map<const CpuImage*, ImageEntry> byImage_;
  GLuint white_ = 0, placeholder_ = 0;
  std::uint64_t frame_ = 0;
  int uploads_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
