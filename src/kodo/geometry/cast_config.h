#pragma once
// The authored settings of a cast from an object's local frame.
#include "engine/assets/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"

namespace KodoExtension {

struct CastConfig {
  engine::LayerMask Layer;
  /// Metres. [>= 0]
  float Distance = 0;
  /// From the object's position along its right, up and forward axes, metres.
  engine::Vector3 StartOffset;
  /// In the object's local frame; need not be unit length.
  engine::Vector3 Direction;
  /// Debug drawing only.
  engine::Color GizmosColor = engine::Color::White();

  static void Reflect(engine::TypeBuilder<CastConfig>& t) {
    t.Field("Layer", &CastConfig::Layer)
        .Field("Distance", &CastConfig::Distance)
        .Field("StartOffset", &CastConfig::StartOffset)
        .Field("Direction", &CastConfig::Direction)
        .Field("GizmosColor", &CastConfig::GizmosColor);
  }
};

}  // namespace KodoExtension
