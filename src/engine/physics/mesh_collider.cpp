/*
 * Builds a Bullet triangle mesh from the vertices and indices, logging and dropping bad triangles
 * instead of failing. The scale is baked into the vertices, so a new scale needs a new shape.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// A triangle mesh shape that owns its triangle data.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  // The base is initialised before `mesh_`, so it takes the raw pointer while `mesh` still owns
  // the data; the move comes after.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  // Bullet's shape only points at the triangle data and does not free it.
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) const {
  auto mesh = std::make_unique<btTriangleMesh>();
  if (indices.size() % 3 != 0) {
    Log::Error("MeshCollider on '" + name() + "': " + std::to_string(indices.size()) +
               " indices is not a multiple of 3; the last partial triangle is dropped");
  }
  const int count = static_cast<int>(vertices.size());
  // With 7 indices this runs for i = 0 and 3 and leaves the seventh out.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      Log::Error("MeshCollider on '" + name() + "': triangle " + std::to_string(i / 3) +
                 " has an index outside 0.." + std::to_string(count - 1) + "; skipped");
      continue;
    }
    auto at = [&](int k) {
      const Vector3 v = Vector3::Scale(vertices[static_cast<std::size_t>(k)], scale);
      return btVector3(v.x, v.y, v.z);
    };
    mesh->addTriangle(at(a), at(b), at(c));
  }
  if (mesh->getNumTriangles() == 0) {
    Log::Error("MeshCollider on '" + name() + "': no valid triangles; it collides with nothing");
    // The caller gets a real shape even here, not null.
    return std::make_unique<btEmptyShape>();
  }
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
