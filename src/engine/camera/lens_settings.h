#pragma once
// The lens a virtual camera asks for; the brain passes it to the real camera.
#include "engine/assets/type_registry.h"

namespace engine {

struct LensSettings {
  /// Vertical field of view, degrees. [1, 179]
  float fieldOfView = 60;

  static void Reflect(TypeBuilder<LensSettings>& t) { t.Field("fieldOfView", &LensSettings::fieldOfView); }
};

}  // namespace engine
