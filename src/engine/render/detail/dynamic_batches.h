#pragma once
// Small moving meshes merged on the CPU every frame: each renderer's triangles are put in world space
// with its tint in the vertex colour and appended to one streamed vertex buffer, so that a run of
// them draws as one index range. Buffers are kept from frame to frame and only grow. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/math/color.h"
#include "engine/render/counted_vector.h"
#include "engine/render/detail/gpu_mesh.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh_data.h"

namespace engine {

class DynamicBatches {
 public:
  /// Meshes of up to this many vertices are merged. Putting a vertex in world space costs a few
  /// nanoseconds; a draw call of its own (uniforms, state, the driver's validation) costs
  /// microseconds. At this size the two are about even, and every built-in shape but the file meshes
  /// fits (sphere 325, capsule 350 vertices), so rider parts, coins and props merge and big meshes do
  /// not cost a copy each frame.
  static constexpr std::size_t kMaxVertices = 400;

  /// Whether a renderer with this mesh and tint can be merged: small enough, and a tint the vertex
  /// colour can carry (channels in [0, 1]).
  static bool Mergeable(const MeshData& mesh, Color tint);

  /// Starts a new frame: forgets last frame's vertices, keeps the storage.
  void Clear();
  /// Appends a mesh placed by `world` (with `normal` its normal matrix, column-major) and tinted.
  /// `positionsOnly` leaves normals, uvs and colours out (the depth pass reads positions alone).
  void Append(const MeshData& mesh, const Matrix4& world, const std::array<float, 9>& normal, bool mirrored,
              Color tint, bool positionsOnly);
  /// Indices appended so far: a batch is the range between two readings.
  std::uint32_t indexCount() const { return static_cast<std::uint32_t>(indices_.size()); }
  bool empty() const { return indices_.empty(); }

  /// Sends this frame's vertices to the GPU; returns how many buffers had to grow.
  int Upload();
  /// Binds the stream and draws `count` of its indices from `first`.
  void Draw(std::uint32_t first, std::uint32_t count) const;
  void Release() { stream_.Release(); }

 private:
  CountedVector<MeshVertex> vertices_;
  CountedVector<std::uint32_t> indices_;
  StreamMesh stream_{StreamMesh::Layout::Lit};
};

}  // namespace engine
