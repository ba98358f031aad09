/*
 * Turns a mesh filter into triangles, and on request into GPU buffers, caching both per shape. The
 * CPU data outlives the GPU side, so after a context is lost Release drops the buffers and they
 * can be uploaded again without loading or building anything. Primitives are uploaded up front by
 * Create; capsule variants and files wait until Gpu is first asked for them.
 */
#include "engine/render/detail/mesh_library.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_filter.h"

namespace engine {

MeshLibrary::MeshLibrary() {
  // The slot is the enum's value, which Find relies on when it indexes the array.
  for (std::size_t i = 0; i < kPrimitiveCount; ++i) {
    primitives_[i].data = BuildPrimitive(static_cast<MeshPrimitive>(i));
  }
}

void MeshLibrary::Create() {
  Release();
  for (Entry& e : primitives_) {
    e.gpu = std::make_unique<GpuMesh>();
    e.gpu->Upload(e.data);
  }
}

void MeshLibrary::Release() {
  for (Entry& e : primitives_) e.gpu.reset();
  for (auto& [k, e] : capsules_) e.gpu.reset();
  for (auto& [k, e] : files_) e.gpu.reset();
}

// A file name takes precedence over the primitive. The returned pointer survives later insertions,
// since both maps keep their elements in place.
MeshLibrary::Entry* MeshLibrary::Find(const MeshFilter& filter, Vector3 s, const std::string& owner) {
  if (!filter.mesh.empty()) {
    if (const auto it = files_.find(filter.mesh); it != files_.end()) return &it->second;
    if (reported_.count(filter.mesh)) return nullptr;
    Resources& resources = Resources::Get();
    if (!resources.Exists(filter.mesh)) {
      Log::Error("Mesh \"" + filter.mesh + "\" (on '" + owner + "'): missing resource " + Resources::root() +
                 "/" + filter.mesh + ".json; nothing drawn");
      reported_.insert(filter.mesh);
      return nullptr;
    }
    DataAsset* asset = resources.LoadAsset(filter.mesh);
    const auto* mesh = dynamic_cast<const MeshAsset*>(asset);
    if (!mesh) {
      if (asset)
        Log::Error("Mesh \"" + filter.mesh + "\" (on '" + owner + "'): is not a Mesh; nothing drawn");
      // Remembered even when the asset came back null, which logs nothing here; later lookups of
      // this path return early.
      reported_.insert(filter.mesh);
      return nullptr;
    }
    Entry& e = files_[filter.mesh];
    e.data = mesh->data();
    return &e;
  }
  if (filter.primitive == MeshPrimitive::Capsule) {
    const float across = std::max(std::fabs(s.x), std::fabs(s.z));
    // A width near zero would blow up the division, so such a capsule counts as ratio 1.
    const float k = across > 1e-6f ? std::fabs(s.y) / across : 1.0f;
    // Rounding to eighths lets similar capsules share one mesh. Scale (1, 2, 1) gives ratio 2 and
    // key 16; (2, 1, 2) gives 0.5 and key 4, raised to 8. The limits stand for ratios 1 to 16.
    const int key = std::clamp(static_cast<int>(std::lround(k * 8.0f)), 8, 128);
    auto it = capsules_.find(key);
    if (it == capsules_.end()) {
      it = capsules_.emplace(key, Entry{}).first;
      it->second.data = BuildCapsule(static_cast<float>(key) / 8.0f);
    }
    return &it->second;
  }
  const auto index = static_cast<std::size_t>(filter.primitive);
  return index < kPrimitiveCount ? &primitives_[index] : nullptr;
}

const MeshData* MeshLibrary::Data(const MeshFilter& filter, Vector3 worldScale, const std::string& owner) {
  Entry* e = Find(filter, worldScale, owner);
  return e && !e->data.indices.empty() ? &e->data : nullptr;
}

const GpuMesh* MeshLibrary::Gpu(const MeshFilter& filter, Vector3 worldScale, const std::string& owner,
                                const MeshData** data) {
  Entry* e = Find(filter, worldScale, owner);
  if (!e || e->data.indices.empty()) return nullptr;
  if (data) *data = &e->data;
  // Uploads on first use or after Release, so the context must be current. valid() does not
  // compare generations, so Release or Create has to run when the context changes.
  if (!e->gpu || !e->gpu->valid()) {
    e->gpu = std::make_unique<GpuMesh>();
    e->gpu->Upload(e->data);
  }
  return e->gpu.get();
}

}  // namespace engine
