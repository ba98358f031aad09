/*
 * Puts triangles into GL buffers and draws them, either uploaded once or refilled through a
 * growing stream. A vertex array records the attribute layout and the index buffer, so binding it
 * is enough to draw. Both classes remember the context generation: handles from a lost context are
 * forgotten, not deleted. The stream creates its buffers on its first upload and again after a
 * context change, so its order is upload, bind, then draw ranges.
 */
#include "engine/render/detail/gpu_mesh.h"

#include <cstdint>

#include "engine/ui/draw_list.h"

namespace engine {
namespace {

// While a buffer is bound, GL reads these pointer arguments as byte offsets into it.
const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

bool Alive(std::uint64_t generation) { return gl::Loaded() && gl::Generation() == generation; }

// MeshVertex attributes of the bound vertex array and buffer.
void LitAttributes() {
  // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the caller
  // binds the vertex array and its vertex buffer first. The locations 0 to 3 must match the
  // shaders' inputs.
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  gl::api.EnableVertexAttribArray(0);
  gl::api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  gl::api.EnableVertexAttribArray(1);
  gl::api.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  gl::api.EnableVertexAttribArray(2);
  gl::api.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
  gl::api.EnableVertexAttribArray(3);
  // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 0 as 0.0.
  gl::api.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(MeshVertex, rgba)));
}

}  // namespace

void GpuMesh::Upload(const MeshData& data) {
  Release();
  // Without indices no GL object is made, and valid() stays false.
  if (data.indices.empty()) return;
  gl::api.GenVertexArrays(1, &vao_);
  gl::api.GenBuffers(1, &vbo_);
  gl::api.GenBuffers(1, &ibo_);
  gl::api.BindVertexArray(vao_);
  gl::api.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so this must come after
  // BindVertexArray and before it is unbound.
  gl::api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl::api.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
  LitAttributes();
  gl::api.BindVertexArray(0);
  indexCount_ = static_cast<std::uint32_t>(data.indices.size());
  bounds_ = data.bounds;
  generation_ = gl::Generation();
}

void GpuMesh::Release() {
  if (vao_ && Alive(generation_)) {
    gl::api.DeleteVertexArrays(1, &vao_);
    gl::api.DeleteBuffers(1, &vbo_);
    gl::api.DeleteBuffers(1, &ibo_);
  }
  // Cleared even when nothing was deleted, so handles of a lost context cannot be used again.
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
}

void GpuMesh::Draw() const {
  gl::api.BindVertexArray(vao_);
  gl::api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

// Overwrites the handles without deleting them: Upload calls this only when there are none or
// their context is gone.
void StreamMesh::Create() {
  gl::api.GenVertexArrays(1, &vao_);
  gl::api.GenBuffers(1, &vbo_);
  gl::api.GenBuffers(1, &ibo_);
  gl::api.BindVertexArray(vao_);
  gl::api.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  if (layout_ == Layout::Lit) {
    LitAttributes();
  } else {
    using ui::DrawVertex;
    constexpr auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    gl::api.EnableVertexAttribArray(0);
    gl::api.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(DrawVertex, position)));
    gl::api.EnableVertexAttribArray(1);
    gl::api.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(DrawVertex, uv)));
    gl::api.EnableVertexAttribArray(2);
    gl::api.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(DrawVertex, rgba)));
  }
  gl::api.BindVertexArray(0);
  // New buffers have no storage; zero makes the next Upload with data count as growth.
  vertexCapacity_ = indexCapacity_ = 0;
  generation_ = gl::Generation();
}

int StreamMesh::Upload(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                       std::size_t indexCount) {
  // A changed generation means the old buffers went with their context, so the stream rebuilds
  // itself here.
  if (!vao_ || !Alive(generation_)) Create();
  int growths = 0;
  gl::api.BindVertexArray(vao_);
  // Capacities are in bytes, not elements. With 1000 held, a need of 1200 grows to 2000, while a
  // need of 2500 is taken as it is.
  const std::size_t vbytes = vertexCount * VertexSize();
  gl::api.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vbytes > vertexCapacity_) {
    // Double, so a list that creeps up settles after a few frames.
    vertexCapacity_ = vbytes > 2 * vertexCapacity_ ? vbytes : 2 * vertexCapacity_;
    ++growths;
  }
  // A fresh store of the same size each frame: the driver need not wait for last frame's draws.
  gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  if (vbytes) gl::api.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices);
  // No bind is needed for the index buffer: the vertex array bound above brings it along.
  const std::size_t ibytes = indexCount * sizeof(std::uint32_t);
  if (ibytes > indexCapacity_) {
    indexCapacity_ = ibytes > 2 * indexCapacity_ ? ibytes : 2 * indexCapacity_;
    ++growths;
  }
  gl::api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     GL_STREAM_DRAW);
  if (ibytes) gl::api.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices);
  return growths;
}

std::size_t StreamMesh::VertexSize() const {
  return layout_ == Layout::Lit ? sizeof(MeshVertex) : sizeof(ui::DrawVertex);
}

void StreamMesh::Release() {
  if (vao_ && Alive(generation_)) {
    gl::api.DeleteVertexArrays(1, &vao_);
    gl::api.DeleteBuffers(1, &vbo_);
    gl::api.DeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  vertexCapacity_ = indexCapacity_ = 0;
}

void StreamMesh::Bind() const { gl::api.BindVertexArray(vao_); }

// Static, so it draws from whichever vertex array is bound; call Bind on the stream first. The
// start is given in indices and turned into bytes: index 6 begins at byte 24.
void StreamMesh::DrawRange(std::uint32_t firstIndex, std::uint32_t indexCount) {
  gl::api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                       Offset(firstIndex * sizeof(std::uint32_t)));
}

}  // namespace engine
