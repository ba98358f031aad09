#pragma once
// Triangles on the CPU, as uploaded: one vertex layout for every lit mesh. Front faces wind
// clockwise seen from outside (left-handed world), i.e. cross(b - a, c - a) points out.
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/bounds.h"

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  /// (0, 0) is the bottom-left of the texture.
  Vector2 uv;
  /// 0xAABBGGRR; multiplies the material (static batches carry each renderer's tint here).
  std::uint32_t rgba = 0xffffffffu;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  Bounds bounds;

  /// Bounds from the vertices.
  void RecalculateBounds();
  /// Appends a quad a-b-c-d (in order around it) with uv (0,0) (1,0) (1,1) (0,1), turned to face `normal`.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal);
  /// Appends triangle a-b-c with its own uvs, turned to face `normal`.
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal, Vector2 uvA, Vector2 uvB, Vector2 uvC);
  /// Appends index triple i, j, k of existing vertices, turned so that its face points along `outward`.
  void AddIndices(std::uint32_t i, std::uint32_t j, std::uint32_t k, Vector3 outward);
};

/// Packs a colour (channels clamped to [0, 1]) as 0xAABBGGRR.
std::uint32_t PackRgba8(float r, float g, float b, float a);

}  // namespace engine
