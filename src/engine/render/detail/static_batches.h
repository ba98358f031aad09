#pragma once
// Static renderers merged into one mesh per (material, casts shadows): their shapes are placed in
// world space and tinted into the vertices once, so a whole course of one material is one draw call.
// A batch is rebuilt when a member joins, leaves or changes material; a member that moves afterwards
// stays where it was (logged once per renderer).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/render/bounds.h"
#include "engine/render/detail/gpu_mesh.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_data.h"

namespace engine {

class MeshLibrary;
class MeshRenderer;

class StaticBatches {
 public:
  struct Member {
    MeshRenderer* renderer = nullptr;
    bool reportedMove = false;
  };
  struct Batch {
    AssetRef<Material> material;
    MaterialSlot slot;
    bool castShadows = true;
    std::vector<Member> members;
    GpuMesh mesh;
    Bounds bounds;
    std::uint32_t triangles = 0;
    bool dirty = true;
  };

  /// Returns the batch index the renderer joined.
  int Add(MeshRenderer& r);
  void Remove(MeshRenderer& r, int batch);
  /// Takes out the members whose material or shadow casting changed since they joined (a theme may
  /// swap the ground's material); they are to be added again.
  void TakeRegrouped(std::vector<MeshRenderer*>& out);
  /// Rebuilds dirty batches; logs members moved since they were batched.
  void Update(MeshLibrary& meshes);
  /// Every batch must be uploaded again (a new GL context).
  void MarkAllDirty();
  /// A member's transform changed since its batch was built (its watcher says so).
  void NoteMoved(MeshRenderer& r) { moved_.push_back(&r); }
  const std::vector<std::unique_ptr<Batch>>& batches() const { return batches_; }

 private:
  void Rebuild(Batch& b, MeshLibrary& meshes);
  void ReportMoves();
  void Forget(MeshRenderer& r);

  std::vector<std::unique_ptr<Batch>> batches_;
  MeshData scratch_;
  bool anyDirty_ = false;
  // Members moved since their batch was built, to be checked at the next update.
  std::vector<MeshRenderer*> moved_;
};

}  // namespace engine
