/*
 * Draws whole frames with GL into an offscreen target, copies them to the window if asked, and
 * reads them back as images. RenderFrame drives the rest: it makes sure the GL objects belong to
 * the current context, gathers the lighting, draws the cameras that render to textures, collects
 * the main view, then draws the shadow map and the passes. The lighting struct is filled in stages
 * along that path, and stats_ gathers the frame's costs. Mesh renderers can register before a GL
 * context exists, but drawing needs one, and reading pixels needs a drawn frame.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/detail/draw_list_pass.h"
#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gl_api.h"
#include "engine/render/detail/mesh_pass.h"
#include "engine/render/detail/particle_pass.h"
#include "engine/render/detail/render_target.h"
#include "engine/render/detail/sky_pass.h"
#include "engine/render/detail/sprite_program.h"
#include "engine/render/detail/texture_cache.h"
#include "engine/render/image_file.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_draw.h"

namespace engine {
namespace {

// Mesh textures use the repeating sampler, which blends mipmaps so that distant surfaces do not
// shimmer. The sky, particles and UI use the clamping one, which reads the base level only and
// keeps the opposite edge from bleeding in.
GLuint MakeSampler(bool repeat) {
  GLuint s = 0;
  gl::api.GenSamplers(1, &s);
  gl::api.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl::api.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::api.SamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  gl::api.SamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  return s;
}

// The sun's view of a sphere ahead of the eye, `radius` metres, snapped to whole texels so that
// shadow edges stand still while the camera moves.
// How far the sun's box reaches towards the sun and away from it beyond its sphere.
constexpr float kSunReachBack = 150;
constexpr float kSunReachFront = 10;
// Has to stay equal to the lower limit in SetShadowMapSize: the smallest map has the largest
// texels, and MayShadowView relies on that as its worst case.
constexpr int kSmallestShadowMap = 256;

// The sphere's centre lies `radius` ahead of the eye, so it covers from the eye to twice the
// radius. The centre is rounded down to whole texels after turning into the sun's axes, because
// the map's grid runs along those; `turn` has no translation, so the grid stays fixed in the
// world. Radius 20 with 2048 texels makes a texel of 40 / 2048, about 0.02 m.
Matrix4 SunViewProjection(const FrameView& view, Vector3 sunForward, float radius, int texels) {
  const Vector3 center = view.eye + view.rotation * Vector3::Forward() * radius;
  const Matrix4 turn = Matrix4::View({}, Quaternion::LookRotation(sunForward));
  Vector3 c = turn.MultiplyPoint(center);
  const float texel = 2 * radius / static_cast<float>(texels);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Reach well back towards the sun: tall casters outside the sphere still throw shade into it.
  return Matrix4::Orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                               c.z - radius - kSunReachBack, c.z + radius + kSunReachFront) *
         turn;
}

}  // namespace

// Tells whether a sphere could throw shade into a view, erring towards true. The conditions on the
// sun and the settings mirror those in RenderFrame and have to change together with them. Written
// as !(x > 0), they also turn down NaN.
bool Renderer::MayShadowView(Vector3 eye, Quaternion viewRotation, Vector3 center, float radius) {
  const Light* sun = Light::sun();
  if (!sun || !sun->shadows || !(sun->intensity > 0) || !(RenderSettings::shadowStrength() > 0) ||
      !(RenderSettings::shadowDistance() > 0))
    return false;
  // The sun's box as SunViewProjection makes it, taken wider: its square across the sun's rays as the
  // circle around it, both of its depths as the larger, and a texel of the coarsest map for the snap.
  const float r = RenderSettings::shadowDistance() * 0.5f;
  const float margin = radius + 2 * r / static_cast<float>(kSmallestShadowMap);
  const Vector3 rays = sun->transform().forward().Normalized();
  const Vector3 offset = center - (eye + viewRotation * Vector3::Forward() * r);
  const float along = Vector3::Dot(offset, rays);
  // Removing the part along the rays leaves the sideways distance, which is right only because
  // `rays` has unit length.
  const Vector3 across = offset - rays * along;
  // The factor is the square root of 2 rounded up, so the circle contains the square's corners.
  // With r = 20 and a sphere of radius 1 the margin is 1 + 40 / 256 = 1.16, the sideways limit
  // about 29.4 and the depth limit about 171.2.
  const float wide = r * 1.41422f + margin;
  return std::fabs(along) <= r + std::max(kSunReachBack, kSunReachFront) + margin &&
         across.SqrMagnitude() <= wide * wide;
}

// Made together with the Renderer, before any GL context is needed, so that mesh renderers can be
// added early. The GL objects inside come and go through EnsureGpu and ReleaseGpu while this
// struct stays.
struct Renderer::Gpu {
  MeshPass meshes;
  SkyPass sky;
  ParticlePass particles;
  DrawListPass screenPass, worldPass;
  SpriteProgram sprites;
  TextureCache textures;
  RenderTarget target;
  ShadowMap shadowMap;
  /// One per texture name cameras draw into, kept for the renderer's life (a menu reopens).
  std::vector<std::pair<std::string, std::unique_ptr<TextureTarget>>> cameraTargets;
  GLuint repeatSampler = 0, clampSampler = 0;
};

Renderer& Renderer::Of(Runtime& runtime) {
  // Drawing happens when the app asks, so it needs no frame service.
  if (!runtime.renderer_) runtime.renderer_.reset(new Renderer(runtime));
  return *runtime.renderer_;
}

// Unlike Of, this does not construct a renderer itself; it gives null when no runtime is running.
Renderer* Renderer::Existing() {
  const Runtime* runtime = Runtime::Current();
  return runtime ? runtime->renderer() : nullptr;
}

Renderer::Renderer(Runtime& runtime)
    : runtime_(runtime),
      gpu_(std::make_unique<Gpu>()),
      screenUi_(ui::BuildScreenDrawList),
      worldUi_(ui::BuildWorldDrawList) {}

Renderer::~Renderer() {
  // Mesh renderers point back here through owner_, so they are unhooked before anything is torn
  // down.
  gpu_->meshes.DetachAll();
  ReleaseGpu();
}

void Renderer::Add(MeshRenderer& r) {
  // MeshRenderer casts this pointer back to Renderer when it is disabled or moves.
  r.owner_ = this;
  gpu_->meshes.Add(r);
}

void Renderer::Remove(MeshRenderer& r) { gpu_->meshes.Remove(r); }

void Renderer::StaticMoved(MeshRenderer& r) { gpu_->meshes.StaticMoved(r); }

void Renderer::SetUiBuilders(ScreenUiBuilder screen, WorldUiBuilder world) {
  screenUi_ = std::move(screen);
  worldUi_ = std::move(world);
}

// An out-of-range size is refused rather than clamped, while 256 and 4096 themselves pass. A new
// size takes effect with the next frame's shadow map, since DrawShadowMap hands it to Ensure each
// time.
void Renderer::SetShadowMapSize(int texels) {
  if (texels < 256 || texels > 4096) {
    Log::Error("Renderer: shadow map size " + std::to_string(texels) + " must be 256..4096; kept " +
               std::to_string(shadowMapSize_));
    return;
  }
  shadowMapSize_ = texels;
}

void Renderer::ReleaseGpu() {
  Gpu& g = *gpu_;
  // GL names mean something only in the context that made them. After a change of context the same
  // number may belong to another object, so the samplers are then just forgotten.
  const bool alive = gl::Loaded() && gl::Generation() == gpuGeneration_;
  if (alive) {
    if (g.repeatSampler) gl::api.DeleteSamplers(1, &g.repeatSampler);
    if (g.clampSampler) gl::api.DeleteSamplers(1, &g.clampSampler);
  }
  g.repeatSampler = g.clampSampler = 0;
  g.meshes.Release();
  g.sky.Release();
  g.particles.Release();
  g.screenPass.Release();
  g.worldPass.Release();
  g.sprites.Release();
  g.textures.Release();
  g.target.Release();
  g.shadowMap.Release();
  for (auto& [name, t] : g.cameraTargets) t->Release();
  gpuGeneration_ = 0;
}

// Builds the GL objects once per context, told apart by the generation number. If generation 1 was
// built and a new context makes it 2, the old objects are dropped and new ones made. A generation
// that failed is remembered, so later frames return at once instead of compiling and logging
// again.
bool Renderer::EnsureGpu() {
  const std::uint64_t generation = gl::Generation();
  if (gpuGeneration_ == generation) return true;
  if (failedGeneration_ == generation) return false;
  ReleaseGpu();
  Gpu& g = *gpu_;
  std::string error;
  g.textures.Create();
  g.repeatSampler = MakeSampler(true);
  g.clampSampler = MakeSampler(false);
  if (!g.meshes.Create(error) || !g.sky.Create(error) || !g.sprites.Create(error)) {
    Log::Error("Renderer: " + error + "; nothing will be drawn in this GL context");
    failedGeneration_ = generation;
    ReleaseGpu();
    return false;
  }
  gpuGeneration_ = generation;
  return true;
}

// Turns a camera, or the defaults when there is none, into the matrices and frustum of one view.
// Callers pass a height of at least 1, as the aspect ratio divides by it.
FrameView Renderer::MakeView(const Camera* cam, int width, int height) {
  FrameView v;
  v.width = width;
  v.height = height;
  float fov = 60, nearClip = 0.3f, farClip = 1000;
  if (cam) {
    v.layerMask = static_cast<unsigned>(cam->cullingMask);
    v.eye = cam->transform().position();
    v.rotation = cam->transform().rotation();
    fov = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    // A bad pair is replaced as a whole: near 5 with far 2 draws with 0.3 and 1000, not with a mix
    // of the two.
    if (cam->nearClipPlane > 0 && cam->farClipPlane > cam->nearClipPlane) {
      nearClip = cam->nearClipPlane;
      farClip = cam->farClipPlane;
    } else {
      told_.Error("clip planes", [&] {
        return "Renderer: camera '" + cam->name() + "' clip planes " + std::to_string(cam->nearClipPlane) +
               " .. " + std::to_string(cam->farClipPlane) + " need 0 < near < far; drawing with 0.3 .. 1000";
      });
    }
  } else {
    told_.Warning("no camera", "Renderer: no enabled Camera; drawing from the origin looking along +Z");
  }
  v.view = Matrix4::View(v.eye, v.rotation);
  v.projection =
      Matrix4::Perspective(fov, static_cast<float>(width) / static_cast<float>(height), nearClip, farClip);
  v.viewProjection = v.projection * v.view;
  // Taken from the combined matrix, so whoever changes the projection afterwards has to rebuild
  // viewProjection and this too, as DrawCameraTargets does.
  v.frustum = Frustum(v.viewProjection);
  return v;
}

// Draws meshes alone, without sky, particles or UI, for each enabled camera that names a texture.
// Cameras sharing a name share one target, and since each clears it, the last one's image remains.
void Renderer::DrawCameraTargets(const SceneLighting& sceneLight) {
  Gpu& g = *gpu_;
  SceneLighting light = sceneLight;
  // The shadow map is fitted to the main view and drawn later in the frame, so these views go
  // without it.
  light.shadowStrength = 0;
  for (const Camera* cam : runtime_.enabledComponents().cameras) {
    if (cam->targetTexture.empty()) continue;
    TextureTarget* target = nullptr;
    for (auto& [name, t] : g.cameraTargets) {
      if (name == cam->targetTexture) target = t.get();
    }
    if (!target) {
      g.cameraTargets.emplace_back(cam->targetTexture, std::make_unique<TextureTarget>());
      target = g.cameraTargets.back().second.get();
    }
    // A request for 4096 x 8 is drawn at 2048 x 16.
    const int w = std::clamp(cam->targetWidth, 16, 2048), h = std::clamp(cam->targetHeight, 16, 2048);
    if (w != cam->targetWidth || h != cam->targetHeight) {
      told_.Error("target size " + cam->targetTexture, [&] {
        return "Renderer: camera '" + cam->name() + "' target size " + std::to_string(cam->targetWidth) +
               "x" + std::to_string(cam->targetHeight) + " must be 16..2048 a side; drawing " +
               std::to_string(w) + "x" + std::to_string(h);
      });
    }
    std::string error;
    if (!target->Ensure(w, h, error)) {
      told_.Error("target " + cam->targetTexture, [&] { return "Renderer: " + error + "; not drawn"; });
      continue;
    }
    FrameView view = MakeView(cam, w, h);
    // GL's rows start at the bottom and a sprite's at the top: drawn upside down, the image reads upright.
    view.projection = Matrix4::TRS({}, Quaternion::Identity(), {1, -1, 1}) * view.projection;
    view.viewProjection = view.projection * view.view;
    view.frustum = Frustum(view.viewProjection);
    g.meshes.Collect(view, nullptr, stats_);
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    gl::api.Viewport(0, 0, w, h);
    const Color bg = cam->backgroundColor;
    gl::api.ClearColor(bg.r, bg.g, bg.b, bg.a);
    gl::api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::api.Enable(GL_DEPTH_TEST);
    gl::api.DepthFunc(GL_LESS);
    gl::api.Enable(GL_CULL_FACE);
    gl::api.CullFace(GL_BACK);
    gl::api.FrontFace(GL_CW);  // the flip turned the winding
    g.meshes.DrawOpaque(view, light, g.textures, g.repeatSampler, stats_);
    BlendAlpha();
    // Transparent surfaces still test depth against the opaque ones but do not write it, so they
    // cannot hide one another.
    gl::api.DepthMask(GL_FALSE);
    g.meshes.DrawTransparent(view, light, g.textures, g.repeatSampler, stats_);
    // glClear obeys the depth mask; left off, the next target would keep its old depth.
    gl::api.DepthMask(GL_TRUE);
    gl::api.Disable(GL_BLEND);
    gl::api.FrontFace(GL_CCW);
    // Hands over the image under the target's name before the main passes draw through the same
    // texture cache.
    g.textures.SetTarget(cam->targetTexture, target->texture());
  }
}

void Renderer::BuildUi(int width, int height) {
  // The UI's own vectors count too: a capacity that grew is an allocation this frame.
  struct Capacities {
    std::size_t v, i, c;
  };
  auto of = [](const ui::DrawList& l) {
    return Capacities{l.vertices.capacity(), l.indices.capacity(), l.commands.capacity()};
  };
  // Adds one per vector that grew, however many times it did so: new room for vertices and indices
  // but not commands counts as 2.
  auto grown = [](const Capacities& a, const Capacities& b) {
    return static_cast<std::uint64_t>((b.v > a.v) + (b.i > a.i) + (b.c > a.c));
  };
  const Capacities screen = of(screenList_), world = of(worldList_);
  // The builders reuse what the lists hold from the last frame; only a missing one leaves its list empty.
  if (screenUi_) {
    screenUi_(width, height, screenList_);
  } else {
    screenList_.Clear();
  }
  if (worldUi_) {
    worldUi_(worldList_);
  } else {
    worldList_.Clear();
  }
  stats_.allocations += grown(screen, of(screenList_)) + grown(world, of(worldList_));
}

SceneLighting Renderer::MakeLighting() {
  SceneLighting light;
  light.ambient = RenderSettings::ambientColor();
  // An empty or reversed range leaves no distance to fade over, so fog is off for this frame while
  // the settings stay as they are.
  light.fog = RenderSettings::fog() && RenderSettings::fogEnd() > RenderSettings::fogStart();
  if (RenderSettings::fog() && !light.fog) {
    told_.Error("fog range", [] {
      return "RenderSettings: fogEnd " + std::to_string(RenderSettings::fogEnd()) +
             " must be above fogStart " + std::to_string(RenderSettings::fogStart()) +
             "; drawing without fog";
    });
  }
  light.fogColor = RenderSettings::fogColor();
  light.fogStart = RenderSettings::fogStart();
  light.fogEnd = RenderSettings::fogEnd();
  if (const Light* sun = Light::sun()) {
    // The sun's forward is the way its rays travel; lighting wants the direction back towards it.
    light.toLight = -sun->transform().forward().Normalized();
    // Negative intensity counts as 0, but there is no upper limit: colour (1, 0.5, 0.5) at
    // intensity 2 gives (2, 1, 1).
    const float k = std::max(0.0f, sun->intensity);
    light.lightColor = {sun->color.r * k, sun->color.g * k, sun->color.b * k, 1};
  }
  return light;
}

// Draws the casters' depth as the sun sees it, then fills the shadow fields of `light`. If the map
// cannot be made, `light` is left as it came.
void Renderer::DrawShadowMap(const Matrix4& sunViewProjection, SceneLighting& light) {
  Gpu& g = *gpu_;
  std::string error;
  if (!g.shadowMap.Ensure(shadowMapSize_, error)) {
    told_.Error("shadow map", [&] { return "Renderer: " + error + "; drawing without shadows"; });
    return;
  }
  gl::api.BindFramebuffer(GL_FRAMEBUFFER, g.shadowMap.framebuffer());
  gl::api.Viewport(0, 0, shadowMapSize_, shadowMapSize_);
  gl::api.Clear(GL_DEPTH_BUFFER_BIT);
  gl::api.Enable(GL_DEPTH_TEST);
  gl::api.DepthFunc(GL_LESS);
  // With culling off, one-sided shapes such as a quad cast shade whichever side faces the sun.
  gl::api.Disable(GL_CULL_FACE);
  gl::api.Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the sun, more on steep slopes, so that surfaces do not shade
  // themselves.
  gl::api.PolygonOffset(2.0f, 4.0f);
  g.meshes.DrawShadowCasters(sunViewProjection, stats_);
  gl::api.Disable(GL_POLYGON_OFFSET_FILL);
  // Clip space to texture space, with a little depth bias against acne on lit faces.
  const Matrix4 toTexture =
      Matrix4::TRS({0.5f, 0.5f, 0.5f - 0.0005f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f});
  // The sun's projection applies first, then clip -1..1 becomes 0..1: x = -1 lands on 0, x = 1 on
  // 1, and depth 0 on 0.4995.
  light.shadowMatrix = toTexture * sunViewProjection;
  light.shadowStrength = std::clamp(RenderSettings::shadowStrength(), 0.0f, 1.0f);
  light.shadowTexel = 1.0f / static_cast<float>(shadowMapSize_);
  light.shadowTexture = g.shadowMap.texture();
}

void Renderer::DrawPasses(const FrameView& view, const SceneLighting& light) {
  Gpu& g = *gpu_;
  gl::api.BindFramebuffer(GL_FRAMEBUFFER, g.target.framebuffer());
  gl::api.Viewport(0, 0, view.width, view.height);
  const Color clear = RenderSettings::skyHorizonColor();
  gl::api.ClearColor(clear.r, clear.g, clear.b, 1);
  gl::api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Turning the depth test off also stops depth writes, so the sky leaves the cleared depth alone
  // and everything after it draws over it.
  gl::api.Disable(GL_DEPTH_TEST);
  gl::api.Disable(GL_CULL_FACE);
  g.sky.Draw(view, g.meshes.materials(), g.textures, g.clampSampler, stats_);

  gl::api.Enable(GL_DEPTH_TEST);
  gl::api.DepthFunc(GL_LESS);
  gl::api.Enable(GL_CULL_FACE);
  gl::api.CullFace(GL_BACK);
  g.meshes.DrawOpaque(view, light, g.textures, g.repeatSampler, stats_);

  BlendAlpha();
  gl::api.DepthMask(GL_FALSE);
  g.meshes.DrawTransparent(view, light, g.textures, g.repeatSampler, stats_);

  // Particles and world UI keep the blending and depth test set above, so opaque meshes hide them,
  // but they show whichever way their triangles wind.
  gl::api.Disable(GL_CULL_FACE);
  g.particles.Draw(g.sprites, view, g.clampSampler, stats_);
  g.worldPass.Draw(worldList_, view.viewProjection, false, g.sprites, g.textures, g.clampSampler, stats_);
  // The screen UI comes last and ignores depth, so it lies over the whole scene.
  gl::api.Disable(GL_DEPTH_TEST);
  const Matrix4 pixels =
      Matrix4::Orthographic(0, static_cast<float>(view.width), 0, static_cast<float>(view.height), -1, 1);
  g.screenPass.Draw(screenList_, pixels, true, g.sprites, g.textures, g.clampSampler, stats_);
  gl::api.DepthMask(GL_TRUE);
  gl::api.Disable(GL_BLEND);
  gl::api.BindVertexArray(0);
}

// Returns false when nothing was drawn. The stats are reset before the checks, so a refused frame
// reports zeros instead of the previous frame's costs.
bool Renderer::RenderFrame(int widthPx, int heightPx) {
  const std::uint64_t allocationsBefore = RenderAllocationCount();
  stats_ = {};
  if (widthPx < 1 || heightPx < 1) {
    told_.Error("frame size", [&] {
      return "Renderer: frame size " + std::to_string(widthPx) + "x" + std::to_string(heightPx) +
             " must be at least 1x1; nothing drawn";
    });
    return false;
  }
  if (!gl::Loaded()) {
    told_.Error("no context", "Renderer: no GL context (open a Window first); nothing drawn");
    return false;
  }
  if (!EnsureGpu()) return false;
  Gpu& g = *gpu_;
  std::string error;
  if (!g.target.Ensure(widthPx, heightPx, error)) {
    Log::Error("Renderer: " + error);
    return false;
  }
  // Takes the errors raised up to here, so that the check at the end speaks for the drawing alone.
  gl::TakeError();

  SceneLighting light = MakeLighting();
  gl::api.Disable(GL_BLEND);
  // Clears obey the scissor and the masks, so state left on by other GL code would leave parts of
  // a target uncleared.
  gl::api.Disable(GL_SCISSOR_TEST);
  gl::api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::api.DepthMask(GL_TRUE);
  // Before the frame's own pass: the mesh pass collects for one view at a time.
  DrawCameraTargets(light);
  const FrameView view = MakeView(Camera::main(), widthPx, heightPx);
  const Light* sun = Light::sun();
  const bool shadows = sun && sun->shadows && sun->intensity > 0 && RenderSettings::shadowStrength() > 0 &&
                       RenderSettings::shadowDistance() > 0;
  Matrix4 sunViewProjection;
  Frustum sunBox{Matrix4::Identity()};
  if (shadows) {
    // Half the distance is the radius because the sphere begins at the eye: the default 40 m gives
    // radius 20, reaching 40 m ahead.
    sunViewProjection = SunViewProjection(view, sun->transform().forward().Normalized(),
                                          RenderSettings::shadowDistance() * 0.5f, shadowMapSize_);
    sunBox = Frustum(sunViewProjection);
  }

  const auto prepareStart = std::chrono::steady_clock::now();
  g.meshes.Collect(view, shadows ? &sunBox : nullptr, stats_);
  g.particles.Collect(runtime_.scene(), view, g.meshes.materials(), g.textures, stats_);
  BuildUi(widthPx, heightPx);
  stats_.prepareMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();

  gl::api.Disable(GL_BLEND);
  gl::api.Disable(GL_SCISSOR_TEST);
  gl::api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::api.DepthMask(GL_TRUE);
  // Has to come before DrawPasses, which reads the shadow matrix and texture this writes into
  // `light`.
  if (shadows) DrawShadowMap(sunViewProjection, light);
  DrawPasses(view, light);

  if (present_) {
    // Framebuffer 0 is the window. Both rectangles have the same size, so pixels are copied one to
    // one.
    gl::api.BindFramebuffer(GL_READ_FRAMEBUFFER, g.target.framebuffer());
    gl::api.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::api.BlitFramebuffer(0, 0, widthPx, heightPx, 0, 0, widthPx, heightPx, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
  }
  gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (const std::string glError = gl::TakeError(); !glError.empty()) {
    told_.Error("gl error", [&] { return "Renderer: " + glError + " while drawing a frame"; });
  }
  g.textures.EndFrame(++frame_);
  stats_.textureUploads = g.textures.TakeUploads();
  // Added rather than assigned, since BuildUi has already counted the UI lists' growth.
  stats_.allocations += RenderAllocationCount() - allocationsBefore;
  framed_ = true;
  return true;
}

void Renderer::Finish() {
  if (gl::Loaded()) gl::api.Finish();
}

bool Renderer::ReadPixels(CpuImage& out) {
  const RenderTarget& target = gpu_->target;
  // Framebuffer 0 would mean the window, not the target, as after the GL objects were released.
  if (!framed_ || !gl::Loaded() || target.framebuffer() == 0) {
    Log::Error("Renderer.ReadPixels: no frame has been drawn yet");
    return false;
  }
  const int w = target.width(), h = target.height();
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  readback_.resize(row * static_cast<std::size_t>(h));
  gl::api.BindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
  // A row is w * 4 bytes, a multiple of 4 at any width, so GL adds no padding and `row` matches
  // its layout.
  gl::api.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl::api.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
  gl::api.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (out.width != w || out.height != h || out.rgba.size() != row * static_cast<std::size_t>(h)) {
    out.Resize(w, h);
  } else {
    // The buffer is reused at the same size, so the version is what shows that its pixels changed.
    ++out.version;
  }
  // GL's rows start at the bottom.
  for (int y = 0; y < h; ++y) {
    // For a height of 3, output row 0 takes GL's row 2 and output row 2 takes GL's row 0.
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                &readback_[static_cast<std::size_t>(h - 1 - y) * row], row);
  }
  return true;
}

bool Renderer::SavePng(const std::string& file) {
  // Reading into a member lets repeated saves at one size reuse its buffer.
  if (!ReadPixels(saved_)) return false;
  std::string error;
  if (!WritePngFile(file, saved_, error)) {
    Log::Error("Renderer.SavePng: " + error);
    return false;
  }
  return true;
}

}  // namespace engine
