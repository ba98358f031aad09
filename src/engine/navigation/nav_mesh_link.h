#pragma once
// An off-mesh link between two points of the mesh (a jump over a gap or up a wall), in the object's
// local space. One piece of the mesh on its own: disabled, no path uses it. Both ends must lie on the
// mesh after the build; an end that does not is reported once by NavigationWorld::Rebuild.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class NavigationWorld;

class NavMeshLink : public Component {
 public:
  ~NavMeshLink() override;

  Vector3 startPoint{};
  Vector3 endPoint{0, 0, 1};
  /// Radius around each end within which an agent takes the link, metres. [> 0]
  float width = 1.0f;
  bool bidirectional = false;
  /// 0 … 15.
  int area = 0;

  Vector3 WorldStart() const;
  Vector3 WorldEnd() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<NavMeshLink>& t) {
    t.Field("startPoint", &NavMeshLink::startPoint)
        .Field("endPoint", &NavMeshLink::endPoint)
        .Field("width", &NavMeshLink::width)
        .Field("bidirectional", &NavMeshLink::bidirectional)
        .Field("area", &NavMeshLink::area);
  }

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int piece_ = -1;
};

}  // namespace engine
