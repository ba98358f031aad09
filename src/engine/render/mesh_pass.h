#pragma once
// Every MeshRenderer: moving ones drawn one by one, static ones through their batches. Culls against
// the view (and the shadow box), sorts opaque draws by material and transparent ones farthest first,
// and draws them with the lit mesh shader; also fills the sun's shadow map.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/counted_vector.h"
#include "engine/render/frame_view.h"
#include "engine/render/gl_program.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_library.h"
#include "engine/render/render_stats.h"
#include "engine/render/static_batches.h"

namespace engine {

class MeshFilter;
class MeshRenderer;
class TextureCache;

class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  /// Shaders and meshes for the current context; false with `error` when a shader fails.
  bool Create(std::string& error);
  void Release();

  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  /// Unhooks every renderer (the pass is going away before them).
  void DetachAll();

  /// Culls and sorts for this frame. `shadowBox`, when given, collects shadow casters too.
  void Collect(const FrameView& view, const Frustum* shadowBox, RenderStats& stats);
  void DrawShadowCasters(const Matrix4& lightViewProjection, RenderStats& stats);
  void DrawOpaque(const FrameView& view, const SceneLighting& light, TextureCache& textures, GLuint sampler,
                  RenderStats& stats);
  void DrawTransparent(const FrameView& view, const SceneLighting& light, TextureCache& textures,
                       GLuint sampler, RenderStats& stats);

  MaterialLibrary& materials() { return materials_; }

 private:
  struct DynamicEntry {
    MeshRenderer* renderer = nullptr;
    Ref<MeshFilter> filter;
    MaterialSlot material;
    std::uint64_t stamp = ~0ull;
    Matrix4 world;
    std::array<float, 9> normal{};
    Vector3 scale;
    bool mirrored = false;
  };
  struct DrawItem {
    const GpuMesh* mesh = nullptr;
    /// nullptr: already in world space (a static batch).
    const DynamicEntry* entry = nullptr;
    const Material* material = nullptr;
    Color tint;
    float distance = 0;
  };
  struct Uniforms {
    GLint viewProj, model, normalMatrix, uvTransform, shadowMatrix, color, emission, unlit, transparent,
        lightDir, lightColor, ambient, cameraPos, fogColor, fog, shadow, texture, shadowMap;
  };

  void Refresh(DynamicEntry& e);
  /// Sorts renderers enabled since the last frame into the moving list or a static batch.
  void Place();
  void Draw(const CountedVector<DrawItem>& items, const FrameView& view, const SceneLighting& light,
            TextureCache& textures, GLuint sampler, bool transparent, RenderStats& stats);

  GlProgram program_, depth_;
  Uniforms u_{};
  GLint depthMatrix_ = -1;
  MeshLibrary meshes_;
  MaterialLibrary materials_;
  StaticBatches statics_;
  CountedVector<DynamicEntry> dynamic_;
  CountedVector<MeshRenderer*> pending_;
  std::vector<MeshRenderer*> regrouped_;
  CountedVector<DrawItem> opaque_, transparent_, casters_;
};

}  // namespace engine
