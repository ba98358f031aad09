#pragma once
// Row layout settings kept on an object for the level editor (see SortExtension); the game never
// reads them.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "kodo/geometry/sort_anchor.h"

namespace KodoExtension {

class ObjectsSort : public engine::Component {
 public:
  bool Active = true;
  SortAnchor sortMode = SortAnchor::First;
  bool sortByX = false;
  /// Metres between neighbours.
  float distanceBetweenX = 0;
  bool sortByY = false;
  float distanceBetweenY = 0;
  bool sortByZ = false;
  float distanceBetweenZ = 0;

  static void Reflect(engine::TypeBuilder<ObjectsSort>& t) {
    t.Field("Active", &ObjectsSort::Active)
        .Field("sortMode", &ObjectsSort::sortMode)
        .Field("sortByX", &ObjectsSort::sortByX)
        .Field("distanceBetweenX", &ObjectsSort::distanceBetweenX)
        .Field("sortByY", &ObjectsSort::sortByY)
        .Field("distanceBetweenY", &ObjectsSort::distanceBetweenY)
        .Field("sortByZ", &ObjectsSort::sortByZ)
        .Field("distanceBetweenZ", &ObjectsSort::distanceBetweenZ);
  }
};

}  // namespace KodoExtension
