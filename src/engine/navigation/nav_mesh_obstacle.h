#pragma once
// A box that carves a hole into the walkable surfaces under it (agents path around it, keeping their
// radius clear of it), in the object's local space (scaled, turned with the object). Carving is
// applied when the mesh is built, whether the component is enabled or not: the enabled flag is kept
// for callers that switch a stage's navigation as a whole (a disabled surface under it drops out
// anyway).
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class NavigationWorld;

class NavMeshObstacle : public Component {
 public:
  ~NavMeshObstacle() override;

  Vector3 center{};
  Vector3 size{1, 1, 1};
  bool carving = true;

  void OnCreate() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<NavMeshObstacle>& t) {
    t.Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("carving", &NavMeshObstacle::carving);
  }

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
};

}  // namespace engine
