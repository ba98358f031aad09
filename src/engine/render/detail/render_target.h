#pragma once
// Offscreen framebuffers: the frame's colour + depth target (read back for screenshots and tests),
// the colour textures cameras draw into, and the sun's depth-only shadow map.
#include <cstdint>
#include <string>

#include "engine/render/detail/gl_api.h"

namespace engine {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget() { Release(); }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  /// Makes (or remakes) the buffers at this size in pixels; false with `error` when GL refuses.
  bool Ensure(int width, int height, std::string& error);
  void Release();
  GLuint framebuffer() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::uint64_t generation_ = 0;
};

/// A colour texture with its own depth buffer, for a camera that draws into a texture.
class TextureTarget {
 public:
  TextureTarget() = default;
  ~TextureTarget() { Release(); }
  TextureTarget(const TextureTarget&) = delete;
  TextureTarget& operator=(const TextureTarget&) = delete;

  bool Ensure(int width, int height, std::string& error);
  void Release();
  GLuint framebuffer() const { return fbo_; }
  GLuint texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint fbo_ = 0, texture_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::uint64_t generation_ = 0;
};

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap() { Release(); }
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// A square depth texture sampled with comparison (sampler2DShadow).
  bool Ensure(int size, std::string& error);
  void Release();
  GLuint framebuffer() const { return fbo_; }
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  GLuint fbo_ = 0, texture_ = 0;
  int size_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
