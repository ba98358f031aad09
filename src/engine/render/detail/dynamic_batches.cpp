#include "engine/render/detail/dynamic_batches.h"

namespace engine {
namespace {

bool InUnitRange(float v) { return v >= 0 && v <= 1; }

// Channel-wise product of two 0xAABBGGRR colours.
std::uint32_t MultiplyRgba8(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t x = (a >> shift) & 0xffu, y = (b >> shift) & 0xffu;
    out |= ((x * y + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

bool DynamicBatches::Mergeable(const MeshData& mesh, Color tint) {
  return mesh.vertices.size() <= kMaxVertices && InUnitRange(tint.r) && InUnitRange(tint.g) &&
         InUnitRange(tint.b) && InUnitRange(tint.a);
}

void DynamicBatches::Clear() {
  vertices_.clear();
  indices_.clear();
}

void DynamicBatches::Append(const MeshData& mesh, const Matrix4& world, const std::array<float, 9>& nm,
                            bool mirrored, Color tint, bool positionsOnly) {
  const std::size_t base = vertices_.size();
  // Grown once per mesh and written through a pointer: this loop runs for every vertex every frame.
  vertices_.resize(base + mesh.vertices.size());
  MeshVertex* out = vertices_.data() + base;
  const float* a = world.m.data();
  const std::uint32_t packed = PackRgba8(tint.r, tint.g, tint.b, tint.a);
  for (const MeshVertex& v : mesh.vertices) {
    const Vector3 p = v.position;
    out->position = {a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12],
                     a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
                     a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14]};
    if (!positionsOnly) {
      const Vector3 n = v.normal;
      // Left unnormalised, as the shader gets it from the normal matrix when drawn alone.
      out->normal = {nm[0] * n.x + nm[3] * n.y + nm[6] * n.z, nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
                     nm[2] * n.x + nm[5] * n.y + nm[8] * n.z};
      out->uv = v.uv;
      out->rgba = v.rgba == 0xffffffffu ? packed : MultiplyRgba8(v.rgba, packed);
    }
    ++out;
  }
  // A mirroring placement turns the winding over; swapping two corners turns it back.
  const std::size_t count = mesh.indices.size() - mesh.indices.size() % 3;
  const std::size_t first = indices_.size();
  indices_.resize(first + count);
  std::uint32_t* idx = indices_.data() + first;
  const auto offset = static_cast<std::uint32_t>(base);
  const std::uint32_t* in = mesh.indices.data();
  const std::size_t second = mirrored ? 2 : 1, third = mirrored ? 1 : 2;
  for (std::size_t i = 0; i < count; i += 3) {
    idx[i] = offset + in[i];
    idx[i + 1] = offset + in[i + second];
    idx[i + 2] = offset + in[i + third];
  }
}

int DynamicBatches::Upload() {
  return stream_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
}

void DynamicBatches::Draw(std::uint32_t first, std::uint32_t count) const {
  stream_.Bind();
  StreamMesh::DrawRange(first, count);
}

}  // namespace engine
