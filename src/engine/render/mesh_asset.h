#pragma once
// A mesh authored as JSON ("type": "Mesh"): positions, optional normals and uvs, and triangles as
// index triples wound clockwise seen from outside. Missing normals are averaged from the faces.
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"
#include "engine/render/mesh_data.h"

namespace engine {

class MeshAsset : public DataAsset {
 public:
  std::vector<Vector3> vertices;
  /// Empty, or one per vertex.
  std::vector<Vector3> normals;
  /// Empty, or one per vertex.
  std::vector<Vector2> uv;
  /// Three indices into `vertices` per triangle.
  std::vector<int> triangles;

  /// The triangles as drawn, built when the file loads.
  const MeshData& data() const { return data_; }

  bool OnLoaded(std::string& error) override;

  static void Reflect(TypeBuilder<MeshAsset>& t) {
    t.Field("vertices", &MeshAsset::vertices)
        .Field("normals", &MeshAsset::normals)
        .Field("uv", &MeshAsset::uv)
        .Field("triangles", &MeshAsset::triangles);
  }

 private:
  MeshData data_;
};

}  // namespace engine
