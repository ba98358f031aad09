#pragma once
// A cast's settings for a swept sphere.
#include "engine/assets/type_registry.h"
#include "kodo/geometry/cast_config.h"

namespace KodoExtension {

struct SphereCastConfig : CastConfig {
  /// Metres. [> 0]
  float Radius = 0;

  static void Reflect(engine::TypeBuilder<SphereCastConfig>& t) {
    t.Base<CastConfig>().Field("Radius", &SphereCastConfig::Radius);
  }
};

}  // namespace KodoExtension
