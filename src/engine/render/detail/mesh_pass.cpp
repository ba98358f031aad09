/*
 * Turns the registered renderers into draw lists once a frame and then issues the GL draws from
 * them. Add only queues a renderer; Collect moves the queue into the moving list or the static
 * batches, culls, resolves materials and fills the opaque, transparent and caster lists. The three
 * public Draw calls read those lists, so Collect has to run before them in each frame. List items
 * point into dynamic_ and the static batches, so no renderer may be removed between Collect and
 * the last draw. Each renderer carries its own list tag and index, which Remove relies on.
 */
#include "engine/render/detail/mesh_pass.h"

#include <algorithm>
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/detail/texture_cache.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/world_matrix.h"

namespace engine {
namespace {

// Stands in for the normal matrix of items without an entry, whose vertices are already in world
// space.
constexpr std::array<float, 9> kIdentity3{1, 0, 0, 0, 1, 0, 0, 0, 1};
const Matrix4 kIdentity4 = Matrix4::Identity();

// Works per channel, alpha included: (1, 0.5, 0, 1) times (0.5, 0.5, 1, 0.5) gives (0.5, 0.25, 0,
// 0.5). White leaves the other colour unchanged.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

MeshPass::~MeshPass() { DetachAll(); }

bool MeshPass::Create(std::string& error) {
  if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
  if (!depth_.Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  const GlProgram& p = program_;
  // Filled by position, so this order must match the fields of Uniforms. All of them are GLint, so
  // a swapped pair would still compile and send values to the wrong uniform.
  u_ = {p.Uniform("uViewProj"),    p.Uniform("uModel"),        p.Uniform("uNormalMatrix"),
        p.Uniform("uUvTransform"), p.Uniform("uShadowMatrix"), p.Uniform("uColor"),
        p.Uniform("uEmission"),    p.Uniform("uUnlit"),        p.Uniform("uTransparent"),
        p.Uniform("uLightDir"),    p.Uniform("uLightColor"),   p.Uniform("uAmbient"),
        p.Uniform("uCameraPos"),   p.Uniform("uFogColor"),     p.Uniform("uFog"),
        p.Uniform("uShadow"),      p.Uniform("uTexture"),      p.Uniform("uShadowMap")};
  depthMatrix_ = depth_.Uniform("uMatrix");
  // glUniform calls write to the program in use, hence Use first. The sampler units stay stored in
  // the program: 0 for the material texture and 1 for the shadow map, the same units Draw binds.
  program_.Use();
  gl::api.Uniform1i(u_.texture, 0);
  gl::api.Uniform1i(u_.shadowMap, 1);
  meshes_.Create();
  statics_.MarkAllDirty();
  return true;
}

// Leaves pending_ and dynamic_ alone, so the renderers stay registered and a later Create can
// carry on with them.
void MeshPass::Release() {
  program_.Release();
  depth_.Release();
  meshes_.Release();
  viewBatches_.Release();
  shadowBatch_.Release();
  statics_.MarkAllDirty();
}

void MeshPass::Add(MeshRenderer& r) {
  // Fields set right after AddComponent still count: the list is chosen at the next frame.
  r.listed_ = MeshRenderer::Listed::Pending;
  // The index lets Remove find the renderer in pending_ directly; Place replaces it with an index
  // into the final list.
  r.slot_ = static_cast<int>(pending_.size());
  pending_.push_back(&r);
}

// Regrouped renderers are already tagged Static and need only a new slot. Pending ones get both
// tag and slot, and this is where isStatic is read, not in Add.
void MeshPass::Place() {
  statics_.TakeRegrouped(regrouped_);
  for (MeshRenderer* r : regrouped_) r->slot_ = statics_.Add(*r);
  regrouped_.clear();
  for (MeshRenderer* r : pending_) {
    if (r->isStatic) {
      r->listed_ = MeshRenderer::Listed::Static;
      r->slot_ = statics_.Add(*r);
    } else {
      r->listed_ = MeshRenderer::Listed::Moving;
      r->slot_ = static_cast<int>(dynamic_.size());
      dynamic_.emplace_back().renderer = r;
    }
  }
  pending_.clear();
}

// Fills the gap in pending_ or dynamic_ with the last element instead of shifting the rest. With
// five moving entries, removing slot 1 moves entry 4 there, sets its renderer's slot_ to 1 and
// drops the tail. List order is not kept.
void MeshPass::Remove(MeshRenderer& r) {
  // A slot_ of -1 becomes the largest size_t and so fails the range checks below.
  const auto slot = static_cast<std::size_t>(r.slot_);
  switch (r.listed_) {
    case MeshRenderer::Listed::Static:
      statics_.Remove(r, r.slot_);
      break;
    case MeshRenderer::Listed::Pending:
      if (slot < pending_.size()) {
        pending_[slot] = pending_.back();
        pending_[slot]->slot_ = static_cast<int>(slot);
        pending_.pop_back();
      }
      break;
    case MeshRenderer::Listed::Moving:
      if (slot < dynamic_.size()) {
        // The last entry is just popped, which avoids moving it onto itself.
        if (slot + 1 != dynamic_.size()) {
          dynamic_[slot] = std::move(dynamic_.back());
          dynamic_[slot].renderer->slot_ = static_cast<int>(slot);
        }
        dynamic_.pop_back();
      }
      break;
    case MeshRenderer::Listed::None:
      break;
  }
  // Reset only after the swap, because removing the last pending renderer writes its slot_ once
  // more above. With the tag at None, a second Remove does nothing to the lists.
  r.slot_ = -1;
  r.listed_ = MeshRenderer::Listed::None;
  r.owner_ = nullptr;
}

void MeshPass::DetachAll() {
  for (MeshRenderer* r : pending_) r->owner_ = nullptr;
  for (DynamicEntry& e : dynamic_) e.renderer->owner_ = nullptr;
  for (const auto& b : statics_.batches()) {
    for (const StaticBatches::Member& m : b->members) m.renderer->owner_ = nullptr;
  }
  pending_.clear();
  dynamic_.clear();
}

// Recomputes the cached values only when the transform's stamp has changed, so a renderer at rest
// costs one comparison. Normal matrix, scale and mirroring all derive from world and must be
// renewed together with it. A new entry starts with a stamp of all ones to force the first
// computation.
void MeshPass::Refresh(DynamicEntry& e) {
  const std::uint64_t stamp = e.renderer->transform().changeStamp();
  if (stamp == e.stamp) return;
  e.stamp = stamp;
  e.world = WorldMatrix(e.renderer->transform());
  e.normal = e.world.NormalMatrix();
  e.scale = ScaleOf(e.world);
  e.mirrored = Mirrors(e.world);
}

void MeshPass::Collect(const FrameView& view, const Frustum* shadowBox, RenderStats& stats) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  small_.clear();
  smallCasters_.clear();
  // Must come before the static update and the loops below, so that renderers enabled since the
  // last frame take part in this one. It is also the step that grows dynamic_, which would
  // invalidate entry pointers taken earlier.
  Place();
  statics_.Update(meshes_);
  // Files one item under shadow casting and visibility separately, and returns whether it is in
  // view. The shadow test comes first because an object outside the view can still throw a shadow
  // into it; such an item is a caster and is also counted as culled. Casters are picked without
  // regard to transparency.
  auto place = [&](const DrawItem& item, const Bounds& world, bool castShadows) {
    if (shadowBox && castShadows && shadowBox->Intersects(world)) {
      (item.small ? smallCasters_ : casters_).push_back(item);
    }
    if (!view.frustum.Intersects(world)) {
      ++stats.culled;
      return false;
    }
    ++stats.visible;
    // Transparent ones keep their own draws: a merge could not sort between its members.
    if (item.material->transparent) {
      transparent_.push_back(item);
    } else {
      (item.small ? small_ : opaque_).push_back(item);
    }
    return true;
  };
  for (DynamicEntry& e : dynamic_) {
    MeshRenderer& r = *e.renderer;
    // Renderers on layers the view leaves out are skipped before any mesh work and don't count as
    // culled.
    if (!view.Draws(r.sceneObject().layer())) continue;
    // The filter is cached in the entry and looked up again once the reference yields null. A
    // renderer without a MeshFilter is skipped, and the search repeats next frame.
    MeshFilter* filter = e.filter.Get();
    if (!filter) {
      filter = r.GetComponent<MeshFilter>();
      e.filter = filter;
      if (!filter) continue;
    }
    // Needed before the mesh request, which takes e.scale, and before the bounds, which use
    // e.world.
    Refresh(e);
    const MeshData* data = nullptr;
    const GpuMesh* mesh = meshes_.Gpu(*filter, e.scale, r.name(), &data);
    if (!mesh) continue;
    const Bounds world = mesh->bounds().Transformed(e.world);
    const Material& m = materials_.Resolve(r.material, e.material, r.name());
    // The squared distance avoids a root and sorts the same way: distances 3 and 5 become 9 and
    // 25.
    DrawItem item{mesh, &e, &m, r.color, Vector3::SqrDistance(world.center, view.eye)};
    // Set only on items that have an entry, so MergeSmall can follow the entry pointer without a
    // check.
    if (DynamicBatches::Mergeable(*data, r.color)) item.small = data;
    place(item, world, r.castShadows);
  }
  for (const auto& b : statics_.batches()) {
    // The empty test also protects the front() calls below.
    if (!b->mesh.valid() || b->members.empty()) continue;
    // Scenery is merged across layers; a batch goes by the layer of its first member.
    if (!view.Draws(b->members.front().renderer->sceneObject().layer())) continue;
    const Material& m = materials_.Resolve(b->material, b->slot, b->members.front().renderer->name());
    const DrawItem item{&b->mesh, nullptr, &m, Color::White(),
                        Vector3::SqrDistance(b->bounds.center, view.eye)};
    // Counts a batch only when it is in view; one that merely casts a shadow is left out.
    if (place(item, b->bounds, b->castShadows)) ++stats.staticBatches;
  }
  // Appends to opaque_ and casters_, so it has to run before the opaque sort.
  MergeSmall(stats);
  // Puts equal materials side by side so that Draw can skip rebinding, then equal meshes within a
  // material. std::less is used because the built-in < gives no guaranteed order for unrelated
  // pointers.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.material != b.material ? std::less<>{}(a.material, b.material) : std::less<>{}(a.mesh, b.mesh);
  });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

void MeshPass::MergeSmall(RenderStats& stats) {
  viewBatches_.Clear();
  shadowBatch_.Clear();
  std::sort(small_.begin(), small_.end(),
            [](const DrawItem& a, const DrawItem& b) { return std::less<>{}(a.material, b.material); });
  // Walks runs of equal material in the sorted list. For materials A, A, B the first run covers 0
  // to 2 and is merged; the second covers 2 to 3 and goes to opaque_ as it is.
  for (std::size_t i = 0; i < small_.size();) {
    std::size_t end = i + 1;
    while (end < small_.size() && small_[end].material == small_[i].material) ++end;
    if (end - i == 1) {
      // Alone in its material: a merge would only add the copy.
      opaque_.push_back(small_[i]);
    } else {
      // The batch is tinted white because each member's own tint is handed to Append; another
      // colour here would be multiplied on top.
      DrawItem batch{nullptr, nullptr, small_[i].material, Color::White(), 0};
      batch.batch = &viewBatches_;
      // All merged batches share one stream, so each remembers its range. If the first took 36
      // indices, the second starts at 36, and its count is the growth since then.
      batch.firstIndex = viewBatches_.indexCount();
      for (std::size_t k = i; k < end; ++k) {
        const DynamicEntry& e = *small_[k].entry;
        viewBatches_.Append(*small_[k].small, e.world, e.normal, e.mirrored, small_[k].tint, false);
      }
      batch.indexCount = viewBatches_.indexCount() - batch.firstIndex;
      opaque_.push_back(batch);
      ++stats.dynamicBatches;
      stats.dynamicBatchedRenderers += static_cast<int>(end - i);
    }
    i = end;
  }
  // Depth alone does not care for materials: every small caster goes into one draw.
  if (smallCasters_.size() == 1) {
    casters_.push_back(smallCasters_.front());
  } else if (!smallCasters_.empty()) {
    for (const DrawItem& item : smallCasters_) {
      const DynamicEntry& e = *item.entry;
      shadowBatch_.Append(*item.small, e.world, e.normal, e.mirrored, item.tint, true);
    }
    // No material is needed, since the depth pass never reads one, and firstIndex stays 0 because
    // this is the only batch in shadowBatch_.
    DrawItem batch{nullptr, nullptr, nullptr, Color::White(), 0};
    batch.batch = &shadowBatch_;
    batch.indexCount = shadowBatch_.indexCount();
    casters_.push_back(batch);
  }
}

void MeshPass::DrawGeometry(const DrawItem& item) {
  if (item.batch) {
    item.batch->Draw(item.firstIndex, item.indexCount);
  } else {
    item.mesh->Draw();
  }
}

// Expects the caller to have bound the shadow framebuffer and viewport; only the program, matrices
// and geometry are handled here. The merged stream is uploaded before the loop that draws from it.
void MeshPass::DrawShadowCasters(const Matrix4& lightViewProjection, RenderStats& stats) {
  if (!shadowBatch_.empty()) stats.bufferGrowths += shadowBatch_.Upload();
  depth_.Use();
  for (const DrawItem& item : casters_) {
    // Merged and static geometry is in world space already, so the light matrix alone is enough; a
    // single renderer needs its world matrix applied first.
    const Matrix4 m = item.entry ? lightViewProjection * item.entry->world : lightViewProjection;
    gl::api.UniformMatrix4fv(depthMatrix_, 1, GL_FALSE, m.m.data());
    DrawGeometry(item);
    ++stats.drawCalls;
    ++stats.shadowDrawCalls;
  }
}

void MeshPass::DrawOpaque(const FrameView& view, const SceneLighting& light, TextureCache& textures,
                          GLuint sampler, RenderStats& stats) {
  // Merged ranges occur only in the opaque list, so DrawTransparent has nothing to upload.
  if (!viewBatches_.empty()) stats.bufferGrowths += viewBatches_.Upload();
  Draw(opaque_, view, light, textures, sampler, false, stats);
}

void MeshPass::DrawTransparent(const FrameView& view, const SceneLighting& light, TextureCache& textures,
                               GLuint sampler, RenderStats& stats) {
  Draw(transparent_, view, light, textures, sampler, true, stats);
}

void MeshPass::Draw(const CountedVector<DrawItem>& items, const FrameView& view, const SceneLighting& light,
                    TextureCache& textures, GLuint sampler, bool transparent, RenderStats& stats) {
  if (items.empty()) return;
  program_.Use();
  gl::api.UniformMatrix4fv(u_.viewProj, 1, GL_FALSE, view.viewProjection.m.data());
  gl::api.UniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, light.shadowMatrix.m.data());
  gl::api.Uniform3f(u_.lightDir, light.toLight.x, light.toLight.y, light.toLight.z);
  gl::api.Uniform3f(u_.lightColor, light.lightColor.r, light.lightColor.g, light.lightColor.b);
  gl::api.Uniform3f(u_.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  gl::api.Uniform3f(u_.cameraPos, view.eye.x, view.eye.y, view.eye.z);
  gl::api.Uniform3f(u_.fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
  // Packs a 0 or 1 switch with the start and end distances in one vector.
  gl::api.Uniform3f(u_.fog, light.fog ? 1.0f : 0.0f, light.fogStart, light.fogEnd);
  gl::api.Uniform2f(u_.shadow, light.shadowStrength, light.shadowTexel);
  gl::api.Uniform1f(u_.transparent, transparent ? 1.0f : 0.0f);
  gl::api.ActiveTexture(GL_TEXTURE1);
  gl::api.BindTexture(GL_TEXTURE_2D, light.shadowTexture);
  // Sampler 0 means no sampler object, so the shadow texture's own settings apply, including the
  // comparison mode from ShadowMap::Ensure. A sampler object left on unit 1 would override them.
  gl::api.BindSampler(1, 0);
  // Unit 0 must be active again, because the loop's BindTexture calls act on the active unit.
  gl::api.ActiveTexture(GL_TEXTURE0);
  gl::api.BindSampler(0, sampler);

  // Starting at null makes the first item bind its material.
  const Material* bound = nullptr;
  bool mirrored = false;
  gl::api.FrontFace(GL_CW);
  for (const DrawItem& item : items) {
    const Material& m = *item.material;
    if (&m != bound) {
      bound = &m;
      gl::api.BindTexture(GL_TEXTURE_2D, textures.ForPath(m.texture));
      gl::api.Uniform4f(u_.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
      gl::api.Uniform3f(u_.emission, m.emission.r, m.emission.g, m.emission.b);
      gl::api.Uniform1f(u_.unlit, m.unlit ? 1.0f : 0.0f);
    }
    const Color c = Multiply(m.color, item.tint);
    gl::api.Uniform4f(u_.color, c.r, c.g, c.b, c.a);
    // A mirroring transform reverses triangle winding, so the front face flips for those items.
    // Items without an entry use the normal winding; merged ones gave their mirrored flag to
    // Append.
    const bool mirror = item.entry && item.entry->mirrored;
    if (mirror != mirrored) {
      mirrored = mirror;
      gl::api.FrontFace(mirror ? GL_CCW : GL_CW);
    }
    gl::api.UniformMatrix4fv(u_.model, 1, GL_FALSE,
                             item.entry ? item.entry->world.m.data() : kIdentity4.m.data());
    gl::api.UniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE,
                             item.entry ? item.entry->normal.data() : kIdentity3.data());
    DrawGeometry(item);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>((item.batch ? item.indexCount : item.mesh->indexCount()) / 3);
  }
  // Front face is context state, so it is put back for whatever draws next.
  gl::api.FrontFace(GL_CW);
}

}  // namespace engine
