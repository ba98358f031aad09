#pragma once
// Every MeshRenderer: static ones through their batches, small moving opaque ones merged each frame
// per material, the rest one by one. Culls against the view (and the shadow box), sorts opaque draws
// by material and transparent ones farthest first, and draws them with the lit mesh shader; also
// fills the sun's shadow map (small casters merged into one draw there).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/counted_vector.h"
#include "engine/render/detail/dynamic_batches.h"
#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/mesh_library.h"
#include "engine/render/detail/static_batches.h"
#include "engine/render/material_library.h"
#include "engine/render/render_stats.h"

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
  void StaticMoved(MeshRenderer& r) { statics_.NoteMoved(r); }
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
    /// The triangles of a moving renderer small enough to merge; nullptr otherwise.
    const MeshData* small = nullptr;
    /// A merged batch: an index range of this stream, already in world space (mesh is nullptr).
    const DynamicBatches* batch = nullptr;
    std::uint32_t firstIndex = 0, indexCount = 0;
  };
  struct Uniforms {
    GLint viewProj, model, normalMatrix, uvTransform, shadowMatrix, color, emission, unlit, transparent,
        lightDir, lightColor, ambient, cameraPos, fogColor, fog, shadow, texture, shadowMap;
  };

  void Refresh(DynamicEntry& e);
  /// Sorts renderers enabled since the last frame into the moving list or a static batch.
  void Place();
  /// Merges the small visible opaque renderers per material, and the small shadow casters into one.
  void MergeSmall(RenderStats& stats);
  static void DrawGeometry(const DrawItem& item);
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
  CountedVector<DrawItem> small_, smallCasters_;
  DynamicBatches viewBatches_, shadowBatch_;
};

}  // namespace engine
