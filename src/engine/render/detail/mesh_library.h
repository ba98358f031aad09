#pragma once
// The shapes MeshFilters name: built-in primitives (capsules in one variant per elongation, so that
// their caps stay round), and mesh files loaded once per path (a missing one is logged once).
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/math/vector.h"
#include "engine/render/detail/gpu_mesh.h"
#include "engine/render/mesh_data.h"
#include "engine/render/primitive_meshes.h"

namespace engine {

class MeshFilter;

class MeshLibrary {
 public:
  MeshLibrary();

  /// Uploads the primitives; call with the context current.
  void Create();
  void Release();

  /// The triangles of a filter drawn at this world scale, or nullptr when there is nothing to draw.
  const MeshData* Data(const MeshFilter& filter, Vector3 worldScale, const std::string& owner);
  /// The same on the GPU; `data`, when given, receives the triangles as well.
  const GpuMesh* Gpu(const MeshFilter& filter, Vector3 worldScale, const std::string& owner,
                     const MeshData** data = nullptr);

 private:
  struct Entry {
    MeshData data;
    std::unique_ptr<GpuMesh> gpu;
  };
  Entry* Find(const MeshFilter& filter, Vector3 worldScale, const std::string& owner);

  static constexpr std::size_t kPrimitiveCount = 7;
  std::array<Entry, kPrimitiveCount> primitives_;
  // Capsule variants by elongation in eighths.
  std::map<int, Entry> capsules_;
  std::unordered_map<std::string, Entry> files_;
  std::unordered_set<std::string> reported_;
};

}  // namespace engine
