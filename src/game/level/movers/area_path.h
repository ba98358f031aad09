#pragma once
// Marks an object as part of an area's path for the route tools; it has no fields.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

class AreaPath : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<AreaPath>&) {}
};
