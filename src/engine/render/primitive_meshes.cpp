#include "engine/render/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {
namespace {

constexpr int kSegments = 24;
constexpr int kRings = 12;

// A face of a box: centre, outward normal, and the viewer's "up" on it; its right follows.
void AddFace(MeshData& m, Vector3 center, Vector3 normal, Vector3 up) {
  const Vector3 right = Vector3::Cross(up, -normal) * 0.5f;
  const Vector3 u = up * 0.5f;
  m.AddQuad(center - right - u, center + right - u, center + right + u, center - right + u, normal);
}

MeshData Box() {
  MeshData m;
  AddFace(m, {0, 0, -0.5f}, {0, 0, -1}, Vector3::Up());
  AddFace(m, {0, 0, 0.5f}, {0, 0, 1}, Vector3::Up());
  AddFace(m, {-0.5f, 0, 0}, {-1, 0, 0}, Vector3::Up());
  AddFace(m, {0.5f, 0, 0}, {1, 0, 0}, Vector3::Up());
  AddFace(m, {0, 0.5f, 0}, {0, 1, 0}, Vector3::Forward());
  AddFace(m, {0, -0.5f, 0}, {0, -1, 0}, Vector3::Back());
  return m;
}

MeshData Ramp() {
  MeshData m;
  const float h = 0.5f;
  // Bottom, the tall back wall at +z, the slope, then the two triangular sides.
  m.AddQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  m.AddQuad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  m.AddQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, Vector3{0, 1, -1}.Normalized());
  for (float x : {-h, h}) {
    m.AddTriangle({x, -h, -h}, {x, -h, h}, {x, h, h}, {x > 0 ? 1.0f : -1.0f, 0, 0}, {0, 0}, {1, 0}, {1, 1});
  }
  return m;
}

// A disc of radius 0.5 at height y facing up or down.
void AddCap(MeshData& m, float y, bool up) {
  const Vector3 n{0, up ? 1.0f : -1.0f, 0};
  const auto center = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 2 * mathf::kPi * static_cast<float>(i) / kSegments;
    const float c = std::cos(a), s = std::sin(a);
    m.vertices.push_back({{0.5f * c, y, 0.5f * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
  }
  for (int i = 0; i < kSegments; ++i) {
    m.AddIndices(center, center + 1 + static_cast<std::uint32_t>(i),
                 center + 2 + static_cast<std::uint32_t>(i), n);
  }
}

MeshData Cylinder() {
  MeshData m;
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int i = 0; i <= kSegments; ++i) {
    const float t = static_cast<float>(i) / kSegments;
    const float a = 2 * mathf::kPi * t;
    const Vector3 n{std::cos(a), 0, std::sin(a)};
    m.vertices.push_back({{0.5f * n.x, -0.5f, 0.5f * n.z}, n, {t, 0}});
    m.vertices.push_back({{0.5f * n.x, 0.5f, 0.5f * n.z}, n, {t, 1}});
  }
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    const std::uint32_t b0 = base + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    const Vector3 out = m.vertices[b0].normal + m.vertices[b1].normal;
    m.AddIndices(b0, b1, t1, out);
    m.AddIndices(b0, t1, t0, out);
  }
  AddCap(m, 0.5f, true);
  AddCap(m, -0.5f, false);
  return m;
}

struct Ring {
  float phi;  // latitude, radians
  float y;
};

// Rings of latitude from the bottom pole to the top one. `normalY` bends the normals of shapes that
// scaling will stretch along y, so that they come out right after the stretch.
MeshData LatLong(const std::vector<Ring>& rings, float normalY) {
  MeshData m;
  const auto rows = static_cast<std::uint32_t>(rings.size());
  for (std::uint32_t r = 0; r < rows; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rows - 1);
    for (int i = 0; i <= kSegments; ++i) {
      const float u = static_cast<float>(i) / kSegments;
      const float a = 2 * mathf::kPi * u;
      const float phi = rings[r].phi;
      const Vector3 round{std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a)};
      const Vector3 p{0.5f * round.x, rings[r].y, 0.5f * round.z};
      m.vertices.push_back({p, Vector3{round.x, round.y * normalY, round.z}.Normalized(), {u, v}});
    }
  }
  const std::uint32_t row = kSegments + 1;
  for (std::uint32_t r = 0; r + 1 < rows; ++r) {
    for (std::uint32_t i = 0; i < kSegments; ++i) {
      const std::uint32_t a = r * row + i, b = a + 1, c = a + row, d = c + 1;
      const Vector3 out = m.vertices[a].position + m.vertices[d].position;
      // The pole rows are single points: skip the triangles that would have no area.
      if (r > 0) m.AddIndices(a, b, d, out);
      if (r + 2 < rows) m.AddIndices(a, d, c, out);
    }
  }
  return m;
}

float Latitude(int step, int steps) {
  return (static_cast<float>(step) / static_cast<float>(steps) - 0.5f) * mathf::kPi;
}

MeshData Sphere() {
  std::vector<Ring> rings;
  for (int r = 0; r <= kRings; ++r)
    rings.push_back({Latitude(r, kRings), 0.5f * std::sin(Latitude(r, kRings))});
  return LatLong(rings, 1.0f);
}

}  // namespace

MeshData BuildCapsule(float elongation) {
  const float k = std::max(1.0f, elongation);
  const float capHeight = 0.5f / k;         // local y-radius of each cap
  const float straight = 0.5f - capHeight;  // half length of the straight part
  // Each hemisphere gets its own equator ring, so the straight part has level normals.
  std::vector<Ring> rings;
  for (int r = 0; r <= kRings / 2; ++r) {
    rings.push_back({Latitude(r, kRings), -straight + capHeight * std::sin(Latitude(r, kRings))});
  }
  for (int r = kRings / 2; r <= kRings; ++r) {
    rings.push_back({Latitude(r, kRings), straight + capHeight * std::sin(Latitude(r, kRings))});
  }
  MeshData m = LatLong(rings, k);
  m.RecalculateBounds();
  return m;
}

MeshData BuildPrimitive(MeshPrimitive primitive) {
  MeshData m;
  switch (primitive) {
    case MeshPrimitive::None:
      break;
    case MeshPrimitive::Box:
      m = Box();
      break;
    case MeshPrimitive::Ramp:
      m = Ramp();
      break;
    case MeshPrimitive::Cylinder:
      m = Cylinder();
      break;
    case MeshPrimitive::Sphere:
      m = Sphere();
      break;
    case MeshPrimitive::Capsule:
      return BuildCapsule(2.0f);
    case MeshPrimitive::Quad:
      m.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
      break;
  }
  m.RecalculateBounds();
  return m;
}

}  // namespace engine
