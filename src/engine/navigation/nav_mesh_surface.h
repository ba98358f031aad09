#pragma once
// A walkable surface of the navigation mesh: the solid colliders (boxes and meshes, never triggers) on
// `layerMask` whose world bounds' centre lies inside this object's box volume. The surface takes the
// geometry from the colliders themselves, so the mesh follows the course as it is built. Each surface
// is one piece of the mesh: while the component is disabled its polygons drop out of every query.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class NavMeshSurface : public Component {
 public:
  /// Area of the collected polygons, 0 … 15 (0: walkable).
  int area = 0;
  LayerMask layerMask{~0u};
  /// The volume in the object's local space (scaled); colliders are taken by the centre of their bounds.
  Vector3 center{};
  Vector3 size{1, 1, 1};

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("area", &NavMeshSurface::area)
        .Field("layerMask", &NavMeshSurface::layerMask)
        .Field("center", &NavMeshSurface::center)
        .Field("size", &NavMeshSurface::size);
  }
};

}  // namespace engine
