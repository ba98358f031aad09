#pragma once
// Draws a runtime's scene as Camera::main() sees it: sky, opaque meshes (sorted by material), the
// sun's shadow map, transparent meshes (farthest first), particles, world-space UI, then the screen
// UI; into an offscreen target of the asked size, copied to the window's framebuffer. One per
// Runtime, created on first use and owned by it. GL objects are made on the first frame with a
// current context (see Window) and made again when a new context appears. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/counted_vector.h"
#include "engine/render/cpu_image.h"
#include "engine/render/render_stats.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Camera;
class MeshRenderer;
class Runtime;
struct FrameView;
struct Matrix4;
struct SceneLighting;

class Renderer {
 public:
  using ScreenUiBuilder = std::function<void(int widthPx, int heightPx, ui::DrawList& out)>;
  using WorldUiBuilder = std::function<void(ui::DrawList& out)>;

  /// The renderer of `runtime`, created on first use.
  static Renderer& Of(Runtime& runtime);
  /// The renderer of the current runtime if it has one; never creates one.
  static Renderer* Existing();

  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// One frame of `widthPx` x `heightPx` pixels. false (logged once) without a GL context, or when a
  /// shader or the target cannot be made.
  bool RenderFrame(int widthPx, int heightPx);
  /// The last frame's pixels, top row first.
  bool ReadPixels(CpuImage& out);
  /// The last frame as a PNG file; false (logged) when it cannot be written.
  bool SavePng(const std::string& file);
  const RenderStats& stats() const { return stats_; }
  /// Whether a sphere could throw a shadow seen from an eye at `eye` looking along `viewRotation`: it
  /// lies in (a box around) the volume the sun's shadow map is drawn from. False when nothing casts.
  static bool MayShadowView(Vector3 eye, Quaternion viewRotation, Vector3 center, float radius);
  /// Waits until GL has carried out every call made so far (timings that include the GPU's part).
  void Finish();

  /// Copy each frame to the window's framebuffer (on by default).
  void SetPresentToWindow(bool on) { present_ = on; }
  /// Where the UI lists come from each frame; nullptr draws none of that kind. By default the
  /// screen canvases and the world text labels.
  void SetUiBuilders(ScreenUiBuilder screen, WorldUiBuilder world);
  /// Texels along each side of the sun's shadow map. [256, 4096]
  void SetShadowMapSize(int texels);

  // For MeshRenderer.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  /// A batched static renderer's transform changed.
  void StaticMoved(MeshRenderer& r);

 private:
  // The passes and every GL object (renderer.cpp): GL's types stay inside the engine.
  struct Gpu;

  explicit Renderer(Runtime& runtime);
  bool EnsureGpu();
  void ReleaseGpu();
  FrameView MakeView(const Camera* camera, int width, int height);
  /// Each enabled camera with a target texture draws its layers into it.
  void DrawCameraTargets(const SceneLighting& light);
  void BuildUi(int width, int height);
  SceneLighting MakeLighting();
  /// Fills the sun's shadow map and tells `light` how to sample it.
  void DrawShadowMap(const Matrix4& sunViewProjection, SceneLighting& light);
  /// Sky, meshes, particles and UI into the frame target.
  void DrawPasses(const FrameView& view, const SceneLighting& light);

  Runtime& runtime_;
  std::unique_ptr<Gpu> gpu_;
  std::uint64_t gpuGeneration_ = 0;
  std::uint64_t failedGeneration_ = 0;
  RenderStats stats_;
  ScreenUiBuilder screenUi_;
  WorldUiBuilder worldUi_;
  ui::DrawList screenList_, worldList_;
  CountedVector<std::uint8_t> readback_;
  CpuImage saved_;
  std::uint64_t frame_ = 0;
  int shadowMapSize_ = 2048;
  bool present_ = true;
  bool framed_ = false;
  // Each complaint is logged once per renderer, not once per frame.
  LogOnce told_;
};

}  // namespace engine
