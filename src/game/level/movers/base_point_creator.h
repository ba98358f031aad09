#pragma once
// Base of the level editor's point generators: each builds a list of world positions for a route.
// Nothing reads them while the game runs.
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

class BasePointCreator : public engine::Component {
 public:
  /// Where generated points are put in the editor.
  engine::Ref<engine::Transform> pointParents;
  bool reversePath = false;
  /// Tag given to generated points.
  std::string pointTag;
  bool drawGizmos = false;
  /// Radius of the editor's sample markers, metres.
  float gizmosSize = 0.1f;

  virtual std::vector<engine::Vector3> GetPath() const = 0;

  template <class T>
  static void ReflectCreator(engine::TypeBuilder<T>& t) {
    t.Field("pointParents", &BasePointCreator::pointParents)
        .Field("reversePath", &BasePointCreator::reversePath)
        .Field("pointTag", &BasePointCreator::pointTag)
        .Field("drawGizmos", &BasePointCreator::drawGizmos)
        .Field("gizmosSize", &BasePointCreator::gizmosSize);
  }
};
