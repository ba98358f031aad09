#pragma once
// Vertex and index buffers on the GPU. GpuMesh holds a lit mesh uploaded once (MeshVertex layout);
// StreamMesh is refilled every frame, with UI-style vertices (position, uv, colour) or lit ones, and
// only grows.
#include <cstddef>
#include <cstdint>

#include "engine/render/bounds.h"
#include "engine/render/detail/gl_api.h"
#include "engine/render/mesh_data.h"

namespace engine {

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh() { Release(); }
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& data);
  void Release();
  bool valid() const { return vao_ != 0 && indexCount_ > 0; }
  /// Binds and draws every triangle.
  void Draw() const;
  std::uint32_t indexCount() const { return indexCount_; }
  const Bounds& bounds() const { return bounds_; }

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::uint32_t indexCount_ = 0;
  Bounds bounds_;
  std::uint64_t generation_ = 0;
};

class StreamMesh {
 public:
  enum class Layout : std::uint8_t {
    /// ui::DrawVertex (24 bytes: position 3f, uv 2f, rgba8).
    Sprite,
    /// MeshVertex, as GpuMesh takes it.
    Lit,
  };
  explicit StreamMesh(Layout layout = Layout::Sprite) : layout_(layout) {}
  ~StreamMesh() { Release(); }
  StreamMesh(const StreamMesh&) = delete;
  StreamMesh& operator=(const StreamMesh&) = delete;

  /// Vertices in the stream's layout. Returns how many buffers had to grow.
  int Upload(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices,
             std::size_t indexCount);
  void Release();
  /// Binds the buffers; draw ranges with DrawRange.
  void Bind() const;
  static void DrawRange(std::uint32_t firstIndex, std::uint32_t indexCount);

 private:
  void Create();
  std::size_t VertexSize() const;
  Layout layout_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
