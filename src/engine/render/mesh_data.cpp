/*
 * Builds and measures triangle lists on the CPU and packs vertex colours. The quad and triangle
 * builders append fresh vertices of their own, so neighbouring faces share none, and pass the new
 * indices through AddIndices for their winding. Appending leaves the bounds alone, so
 * RecalculateBounds has to follow the last change.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MeshData::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  Vector3 lo = vertices[0].position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

void MeshData::AddIndices(std::uint32_t i, std::uint32_t j, std::uint32_t k, Vector3 outward) {
  const Vector3 a = vertices[i].position, b = vertices[j].position, c = vertices[k].position;
  // A negative dot means the corners wind the wrong way, and swapping two reverses them. Corners
  // (0,0,0), (1,0,0), (0,1,0) give a cross of (0,0,1); for outward (0,0,-1) the dot is -1, so j
  // and k trade places.
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) std::swap(j, k);
  indices.insert(indices.end(), {i, j, k});
}

void MeshData::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({a, normal, {0, 0}});
  vertices.push_back({b, normal, {1, 0}});
  vertices.push_back({c, normal, {1, 1}});
  vertices.push_back({d, normal, {0, 1}});
  AddIndices(base, base + 1, base + 2, normal);
  AddIndices(base, base + 2, base + 3, normal);
}

void MeshData::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal, Vector2 uvA, Vector2 uvB,
                           Vector2 uvC) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({a, normal, uvA});
  vertices.push_back({b, normal, uvB});
  vertices.push_back({c, normal, uvC});
  AddIndices(base, base + 1, base + 2, normal);
}

std::uint32_t PackRgba8(float r, float g, float b, float a) {
  auto byte = [](float v) {
    // Rounds to nearest: 0.5 gives 127.5 and so 128.
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

}  // namespace engine
