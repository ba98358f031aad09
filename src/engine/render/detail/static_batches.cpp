/*
 * Merges static renderers into shared world-space meshes, grouped by material path and shadow
 * casting. Add and Remove change the membership and mark the batch dirty, and Update later
 * rebuilds the dirty batches on the CPU and uploads them. Callers hold on to batch indices, so
 * batches are appended and not erased, even when their last member leaves. Moves noted between
 * updates wait in moved_ until Update has rebuilt, and are then reported or dropped.
 */
#include "engine/render/detail/static_batches.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/detail/mesh_library.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_matrix.h"

namespace engine {

// Joins the first batch with the same material path and shadow flag, or appends a new one. The
// linear search runs per added renderer, not per frame. The geometry is merged at the next Update.
int StaticBatches::Add(MeshRenderer& r) {
  int index = -1;
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    const Batch& b = *batches_[i];
    if (b.castShadows == r.castShadows && b.material.path() == r.material.path()) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) {
    auto b = std::make_unique<Batch>();
    b->material = r.material;
    b->castShadows = r.castShadows;
    batches_.push_back(std::move(b));
    index = static_cast<int>(batches_.size()) - 1;
  }
  Batch& b = *batches_[static_cast<std::size_t>(index)];
  b.members.push_back({&r, false});
  r.transform().Watch(r);
  b.dirty = anyDirty_ = true;
  return index;
}

void StaticBatches::Remove(MeshRenderer& r, int batch) {
  // A renderer that never joined a batch may pass -1; an index out of range changes nothing.
  if (batch < 0 || static_cast<std::size_t>(batch) >= batches_.size()) return;
  Batch& b = *batches_[static_cast<std::size_t>(batch)];
  std::erase_if(b.members, [&r](const Member& m) { return m.renderer == &r; });
  Forget(r);
  b.dirty = anyDirty_ = true;
}

// Appends the members that no longer match their batch to out and drops them from it. They stay
// watched and belong to no batch until the caller passes them to Add again.
void StaticBatches::TakeRegrouped(std::vector<MeshRenderer*>& out) {
  for (auto& b : batches_) {
    // Entries from here on come from this batch; earlier ones belong to previous batches or to the
    // caller, so the erase below searches from this point.
    const std::size_t before = out.size();
    for (const Member& m : b->members) {
      if (m.renderer->material.path() != b->material.path() || m.renderer->castShadows != b->castShadows) {
        out.push_back(m.renderer);
      }
    }
    if (out.size() == before) continue;
    std::erase_if(b->members, [&](const Member& m) {
      return std::find(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(), m.renderer) != out.end();
    });
    b->dirty = anyDirty_ = true;
  }
}

void StaticBatches::MarkAllDirty() {
  for (auto& b : batches_) b->dirty = true;
  anyDirty_ = true;
}

void StaticBatches::Update(MeshLibrary& meshes) {
  if (anyDirty_) {
    for (auto& b : batches_) {
      if (b->dirty) Rebuild(*b, meshes);
    }
    anyDirty_ = false;
  }
  // Runs after the rebuilds because Rebuild clears movedSinceBatched_, which keeps members that
  // were just placed afresh from being reported.
  ReportMoves();
}

// Bakes the members into scratch_, which is reused between batches to keep its memory, then
// uploads the result. Members without a MeshFilter or mesh data are skipped, so an emptied batch
// ends with zero triangles.
void StaticBatches::Rebuild(Batch& b, MeshLibrary& meshes) {
  b.dirty = false;
  scratch_.vertices.clear();
  scratch_.indices.clear();
  for (Member& m : b.members) {
    const Transform& t = m.renderer->transform();
    // Moves before the build count as placement.
    m.renderer->movedSinceBatched_ = false;
    const MeshFilter* filter = m.renderer->GetComponent<MeshFilter>();
    if (!filter) continue;
    const Matrix4 world = WorldMatrix(t);
    const MeshData* data = meshes.Data(*filter, ScaleOf(world), m.renderer->name());
    if (!data) continue;
    const std::array<float, 9> nm = world.NormalMatrix();
    const Color c = m.renderer->color;
    const std::uint32_t tint = PackRgba8(c.r, c.g, c.b, c.a);
    // Offset of this member's vertices in the merged buffer: after a first mesh of 4 vertices, the
    // second one's triangle 0, 1, 2 becomes 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(scratch_.vertices.size());
    for (const MeshVertex& v : data->vertices) {
      MeshVertex w = v;
      w.position = world.MultiplyPoint(v.position);
      const Vector3 n = v.normal;
      // The normal matrix is column-major, so entries 0, 3 and 6 form its first row. Scale changes
      // the length, hence the renormalising.
      w.normal = Vector3{nm[0] * n.x + nm[3] * n.y + nm[6] * n.z, nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
                         nm[2] * n.x + nm[5] * n.y + nm[8] * n.z}
                     .Normalized();
      // Replaces the mesh's own vertex colour; a later change of the renderer's colour shows once
      // the batch is rebuilt.
      w.rgba = tint;
      scratch_.vertices.push_back(w);
    }
    // A mirroring transform reverses the winding, so swapping the last two corners keeps the front
    // faces in front: 4, 5, 6 is stored as 4, 6, 5.
    const bool mirrored = Mirrors(world);
    for (std::size_t i = 0; i + 2 < data->indices.size(); i += 3) {
      const std::uint32_t a = data->indices[i], bIdx = data->indices[i + 1], cIdx = data->indices[i + 2];
      scratch_.indices.insert(scratch_.indices.end(),
                              {base + a, base + (mirrored ? cIdx : bIdx), base + (mirrored ? bIdx : cIdx)});
    }
  }
  scratch_.RecalculateBounds();
  b.bounds = scratch_.bounds;
  b.triangles = static_cast<std::uint32_t>(scratch_.indices.size() / 3);
  b.mesh.Upload(scratch_);
}

void StaticBatches::ReportMoves() {
  for (MeshRenderer* r : moved_) {
    // Rebuilt since: the batch shows it where it now is.
    if (!r->movedSinceBatched_ || r->slot_ < 0 || static_cast<std::size_t>(r->slot_) >= batches_.size())
      continue;
    for (Member& m : batches_[static_cast<std::size_t>(r->slot_)]->members) {
      // reportedMove survives rebuilds, so a member that keeps moving is logged once for as long
      // as it stays in the batch.
      if (m.renderer != r || m.reportedMove) continue;
      m.reportedMove = true;
      Log::Warning("MeshRenderer on '" + r->name() +
                   "' is static: it moved after it was batched and is still drawn where it was");
    }
  }
  moved_.clear();
}

void StaticBatches::Forget(MeshRenderer& r) {
  if (Transform* t = r.watched()) t->Unwatch(r);
  // moved_ holds raw pointers that ReportMoves reads through, so a flagged renderer has to leave
  // the list before it goes away.
  if (r.movedSinceBatched_) std::erase(moved_, &r);
  r.movedSinceBatched_ = false;
}

}  // namespace engine
