#pragma once
// Ray and sphere casts from an object's local frame (offset and direction turned into the world by
// its rotation). Trigger volumes are ignored. Each cast returns its own result, so two casts in a row
// (a probe ahead and one below) never overwrite each other.
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"
#include "kodo/geometry/cast_config.h"
#include "kodo/geometry/cast_result_data.h"
#include "kodo/geometry/sphere_cast_config.h"

namespace KodoExtension {

class CastExtension {
 public:
  /// The target's position moved by offset.x along its right axis, .y along up and .z along forward.
  static engine::Vector3 GetStartPoint(const engine::Transform& target, engine::Vector3 offset);

  /// `distance` in metres along the local `direction`.
  static CastResultData RayCast(const engine::Transform& target, engine::Vector3 direction,
                                engine::Vector3 offset, float distance, engine::LayerMask layer);
  static CastResultData SphereCast(const engine::Transform& target, engine::Vector3 direction,
                                   engine::Vector3 offset, float radius, float distance,
                                   engine::LayerMask layer);
  static CastResultData RayCast(const engine::Transform& target, const CastConfig& config);
  static CastResultData SphereCast(const engine::Transform& target, const SphereCastConfig& config);
};

}  // namespace KodoExtension
