#pragma once
// The sky behind everything: RenderSettings' top / horizon / bottom gradient by view direction, or
// the sky material's texture wrapped around the eye (top row straight up).
#include <string>

#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/material_library.h"
#include "engine/render/render_stats.h"

namespace engine {

class TextureCache;

class SkyPass {
 public:
  SkyPass() = default;
  ~SkyPass() { Release(); }
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  bool Create(std::string& error);
  void Release();
  void Draw(const FrameView& view, MaterialLibrary& materials, TextureCache& textures, GLuint sampler,
            RenderStats& stats);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
  std::uint64_t generation_ = 0;
  GLint invViewProj_ = -1, cameraPos_ = -1, top_ = -1, horizon_ = -1, bottom_ = -1, useTexture_ = -1,
        tint_ = -1;
  MaterialSlot slot_;
};

}  // namespace engine
