#pragma once
// A walkable surface of the navigation mesh: the solid colliders (boxes and meshes, never triggers) on
// `layerMask` whose world bounds' centre lies inside this object's box volume. The surface takes the
// geometry from the colliders themselves, so the mesh follows the course as it is built. Each surface
// is one piece of the mesh: while the component is disabled its polygons drop out of every query, and
// once it is destroyed they stay out until the next build. A collider inside two volumes belongs to
// the first surface created. Colliders carried by a Rigidbody (they move) and those under a
// NavMeshModifier that ignores them are left out.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class NavigationWorld;

class NavMeshSurface : public Component {
 public:
  ~NavMeshSurface() override;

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

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int piece_ = -1;  // in the current mesh; -1 when it contributed nothing
};

}  // namespace engine
