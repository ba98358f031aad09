#pragma once
// Draws a UI DrawList: screen lists in pixels over the frame with their scissor rectangles, world
// lists (3D text) in the scene with depth testing. Textures come from the cache: CPU images by
// version, sprites by path, white when neither. Texture v = 0 is the image's top row.
#include <string>

#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gpu_mesh.h"
#include "engine/render/detail/sprite_program.h"
#include "engine/render/render_stats.h"
#include "engine/ui/draw_list.h"

namespace engine {

class TextureCache;

class DrawListPass {
 public:
  void Release() { stream_.Release(); }
  /// `matrix` takes list positions to clip space; `scissor` honours each command's clip rectangle.
  void Draw(const ui::DrawList& list, const Matrix4& matrix, bool scissor, const SpriteProgram& sprites,
            TextureCache& textures, GLuint sampler, RenderStats& stats);

 private:
  StreamMesh stream_;
  bool reportedBadIndex_ = false;
};

}  // namespace engine
