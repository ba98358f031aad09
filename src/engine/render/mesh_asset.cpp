/*
 * Checks the arrays read from a mesh file and turns them into the vertex and index lists that get
 * drawn. Validation runs first and stops at the first fault with a message, so data_ is rebuilt
 * only from arrays whose sizes and indices agree. Bounds come last, from the finished positions.
 */
#include "engine/render/mesh_asset.h"

namespace engine {

bool MeshAsset::OnLoaded(std::string& error) {
  const std::size_t n = vertices.size();
  if (triangles.size() % 3 != 0) {
    error = "triangles: " + std::to_string(triangles.size()) + " indices is not a whole number of triangles";
    return false;
  }
  if (!normals.empty() && normals.size() != n) {
    error = "normals: " + std::to_string(normals.size()) + " given for " + std::to_string(n) + " vertices";
    return false;
  }
  if (!uv.empty() && uv.size() != n) {
    error = "uv: " + std::to_string(uv.size()) + " given for " + std::to_string(n) + " vertices";
    return false;
  }
  // The face loop below indexes the vertices unchecked, so an index outside 0..n-1 has to be
  // refused here; with 4 vertices both -1 and 4 fail.
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= n) {
      error = "triangles/" + std::to_string(i) + ": index " + std::to_string(triangles[i]) + " outside the " +
              std::to_string(n) + " vertices";
      return false;
    }
  }
  data_ = {};
  data_.vertices.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    data_.vertices[i].position = vertices[i];
    if (!uv.empty()) data_.vertices[i].uv = uv[i];
    if (!normals.empty()) data_.vertices[i].normal = normals[i].Normalized();
  }
  data_.indices.assign(triangles.begin(), triangles.end());
  if (normals.empty()) {
    // Area-weighted face normals summed at each corner.
    for (std::size_t t = 0; t + 2 < data_.indices.size(); t += 3) {
      MeshVertex& a = data_.vertices[data_.indices[t]];
      MeshVertex& b = data_.vertices[data_.indices[t + 1]];
      MeshVertex& c = data_.vertices[data_.indices[t + 2]];
      // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so a
      // face of area 2 adds a vector of length 4.
      const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
      a.normal += face;
      b.normal += face;
      c.normal += face;
    }
    for (MeshVertex& v : data_.vertices) v.normal = v.normal.Normalized();
  }
  data_.RecalculateBounds();
  return true;
}

}  // namespace engine
