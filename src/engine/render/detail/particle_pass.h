#pragma once
// Every playing ParticleSystem in the scene as camera-facing quads: one draw per system, farthest
// first, alpha-blended or additive as its ParticleSystemRenderer says (soft dots without one).
#include <cstdint>
#include <string>

#include "engine/render/counted_vector.h"
#include "engine/render/cpu_image.h"
#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gpu_mesh.h"
#include "engine/render/detail/sprite_program.h"
#include "engine/render/material_library.h"
#include "engine/render/render_stats.h"
#include "engine/ui/draw_list.h"

namespace engine {

class ParticleSystem;
class Scene;
class SceneObject;
class TextureCache;

class ParticlePass {
 public:
  ParticlePass();
  void Release() { stream_.Release(); }

  /// Builds this frame's quads from the scene's live particles.
  void Collect(const Scene& scene, const FrameView& view, MaterialLibrary& materials, TextureCache& textures,
               RenderStats& stats);
  void Draw(const SpriteProgram& sprites, const FrameView& view, GLuint sampler, RenderStats& stats);

 private:
  struct Run {
    std::uint32_t firstIndex = 0, indexCount = 0;
    GLuint texture = 0;
    bool additive = false;
    float distance = 0;
  };
  void Find(const SceneObject& o);
  void Build(const ParticleSystem& ps, const FrameView& view, MaterialLibrary& materials,
             TextureCache& textures);

  CpuImage dot_;
  CountedVector<const ParticleSystem*> systems_;
  CountedVector<ui::DrawVertex> vertices_;
  CountedVector<std::uint32_t> indices_;
  CountedVector<Run> runs_;
  StreamMesh stream_;
  MaterialSlot slot_;
};

}  // namespace engine
