#pragma once
// A Bézier route drawn in the level editor: four control points sampled into numOfPoint positions
// (kept in gizmosPosition for drawing).
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

class BizierRouteS : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> controlPoints;
  engine::Ref<engine::Transform> pointParents;
  std::string pointTag;
  bool reversePath = false;
  /// [>= 2]
  int numOfPoint = 5;
  bool drawGizmos = false;
  float gizmosSize = 0.1f;
  /// The last samples taken, for the editor's markers.
  std::vector<engine::Vector3> gizmosPosition;

  /// Empty (logged) when a control point is missing or numOfPoint is below 2.
  std::vector<engine::Vector3> GetPath();

  static void Reflect(engine::TypeBuilder<BizierRouteS>& t);
};
