#pragma once
// Keeps the colliders of this object and its descendants out of every surface (moving decks, props).
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace engine {

class NavMeshModifier : public Component {
 public:
  bool ignoreFromBuild = true;

  static void Reflect(TypeBuilder<NavMeshModifier>& t) {
    t.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
  }
};

}  // namespace engine
