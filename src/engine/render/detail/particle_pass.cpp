/*
 * Turns live particles into quads in one shared vertex and index array, with one Run per system
 * marking its index range, texture and blend mode. Collect walks the scene, builds the runs and
 * sorts them; Draw uploads the arrays once and issues a draw per run. Collect must therefore come
 * first, and with the same view, since the quads are turned towards that camera. Sorting is by
 * system only: particles inside a run keep the system's own order.
 */
#include "engine/render/detail/particle_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/render/detail/texture_cache.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/world_matrix.h"

namespace engine {

// Fills a CPU image only, so no GL context is needed yet; Build asks the texture cache for its
// texture.
ParticlePass::ParticlePass() {
  // A soft round dot: full in the middle, fading to nothing at the rim.
  constexpr int kSize = 32;
  dot_.Resize(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Maps pixel centres to the range -1 to 1: column 0 gives -0.96875 and column 31 gives
      // 0.96875, so the dot is symmetric.
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      std::uint8_t* p = &dot_.rgba[static_cast<std::size_t>(y * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // The factor widens the solid core: alpha stays at 255 up to d = 0.375, then falls in a line
      // to 0 at d = 1. At d = 0.5 it is 0.8 * 255 = 204. Corners lie beyond 1 and were clamped to
      // 0.
      p[3] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, a * 1.6f) * 255));
    }
  }
}

void ParticlePass::Find(const SceneObject& o) {
  // An inactive object ends the walk for its whole subtree.
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    const auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
    // Leaving out empty systems matters beyond saving a draw: Build divides by the particle count.
    if (ps && ps->isActiveAndEnabled() && ps->particleCount() > 0) systems_.push_back(ps);
  }
  for (const auto& child : o.children()) Find(*child);
}

void ParticlePass::Collect(const Scene& scene, const FrameView& view, MaterialLibrary& materials,
                           TextureCache& textures, RenderStats& stats) {
  systems_.clear();
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  for (const auto& root : scene.roots()) Find(*root);
  for (const ParticleSystem* ps : systems_) {
    Build(*ps, view, materials, textures);
    stats.particles += ps->particleCount();
  }
  // Only the runs are reordered; the indices stay put, because each run carries its own range.
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.distance > b.distance; });
}

void ParticlePass::Build(const ParticleSystem& ps, const FrameView& view, MaterialLibrary& materials,
                         TextureCache& textures) {
  Run run;
  run.firstIndex = static_cast<std::uint32_t>(indices_.size());
  // The dot is the default and is replaced only when a material names a texture. A material
  // without one still tints the dot.
  run.texture = textures.ForImage(dot_);
  Color tint = Color::White();
  if (const auto* look = ps.GetComponent<ParticleSystemRenderer>()) {
    run.additive = look->blend == ParticleBlend::Additive;
    if (!look->material.empty()) {
      const Material& m = materials.Resolve(look->material, slot_, ps.name());
      tint = m.color;
      if (!m.texture.empty()) run.texture = textures.ForPath(m.texture);
    }
  }
  const bool local = ps.simulationSpace == ParticleSimulationSpace::Local;
  // Local particles follow their system's transform, while others already hold world positions.
  // Only the centre is transformed, so the system's scale doesn't change the quad size.
  const Matrix4 world = local ? WorldMatrix(ps.transform()) : Matrix4::Identity();
  const Vector3 right = view.rotation * Vector3::Right();
  const Vector3 up = view.rotation * Vector3::Up();
  Vector3 sum;
  for (const Particle& p : ps.particles()) {
    const Vector3 c = local ? world.MultiplyPoint(p.position) : p.position;
    sum += c;
    // Half the size each way: a particle of size 2 reaches 1 unit from its centre along both
    // camera axes.
    const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    const std::uint32_t rgba =
        PackRgba8(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // Image rows run top down: the top corners take v = 0.
    vertices_.push_back({c - r - u, {0, 1}, rgba});
    vertices_.push_back({c + r - u, {1, 1}, rgba});
    vertices_.push_back({c + r + u, {1, 0}, rgba});
    vertices_.push_back({c - r + u, {0, 0}, rgba});
    // Two triangles share the diagonal from corner 0 to corner 2. Indices count from the start of
    // the shared array, so the second quad, with base 4, gets 4, 5, 6, 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  }
  run.indexCount = static_cast<std::uint32_t>(indices_.size()) - run.firstIndex;
  const float n = static_cast<float>(ps.particleCount());
  // Measures to the average particle position, not to the system's origin, which its particles may
  // have left far behind.
  run.distance = Vector3::SqrDistance(sum / n, view.eye);
  runs_.push_back(run);
}

void ParticlePass::Draw(const SpriteProgram& sprites, const FrameView& view, GLuint sampler,
                        RenderStats& stats) {
  if (runs_.empty()) return;
  stats.bufferGrowths += stream_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  sprites.Use(view.viewProjection);
  gl::api.ActiveTexture(GL_TEXTURE0);
  gl::api.BindSampler(0, sampler);
  stream_.Bind();
  for (const Run& run : runs_) {
    // Blending is set for each run, as sorting by distance can mix both modes. The last run's mode
    // stays set afterwards.
    if (run.additive) {
      BlendAdditive();
    } else {
      BlendAlpha();
    }
    gl::api.BindTexture(GL_TEXTURE_2D, run.texture);
    StreamMesh::DrawRange(run.firstIndex, run.indexCount);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(run.indexCount / 3);
  }
}

}  // namespace engine
