#pragma once
// Settings of the level editor's point placer: how many points to create along `points`, under which
// parent and with which tag. Nothing reads them while the game runs.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class PointCreationS : public engine::Component {
 public:
  int numPoint = 0;
  std::vector<engine::Ref<engine::Transform>> points;
  /// Where created points are put.
  engine::Ref<engine::Transform> createPointParent;
  /// Tag given to created points.
  std::string pointTag;
  /// Radius of the editor's markers, metres.
  float gizmosSize = 0.1f;

  static void Reflect(engine::TypeBuilder<PointCreationS>& t) {
    t.Field("numPoint", &PointCreationS::numPoint)
        .Field("points", &PointCreationS::points)
        .Field("createPointParent", &PointCreationS::createPointParent)
        .Field("pointTag", &PointCreationS::pointTag)
        .Field("gizmosSize", &PointCreationS::gizmosSize);
  }
};
