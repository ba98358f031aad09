/*
 * Turns an offset and a direction given in an object's local frame into world space, runs the
 * physics query there and hands the outcome back by value. The config overloads only unpack their
 * fields into the longer overloads, and those take their origin from GetStartPoint, so a change to
 * the frame conversion reaches every form of cast.
 */
#include "kodo/geometry/cast_extension.h"

#include "engine/physics/physics.h"

namespace KodoExtension {

// For an unrotated object at (5, 0, 0), an offset of (0, 1, 2) gives (5, 1, 2).
engine::Vector3 CastExtension::GetStartPoint(const engine::Transform& target, engine::Vector3 offset) {
  return target.position() + target.right() * offset.x + target.up() * offset.y + target.forward() * offset.z;
}

CastResultData CastExtension::RayCast(const engine::Transform& target, engine::Vector3 direction,
                                      engine::Vector3 offset, float distance, engine::LayerMask layer) {
  // The query fills Hit in place and its return value becomes IsHit.
  CastResultData result;
  result.IsHit = engine::Physics::Raycast(GetStartPoint(target, offset), target.TransformDirection(direction),
                                          distance, layer, result.Hit);
  return result;
}

CastResultData CastExtension::SphereCast(const engine::Transform& target, engine::Vector3 direction,
                                         engine::Vector3 offset, float radius, float distance,
                                         engine::LayerMask layer) {
  CastResultData result;
  result.IsHit =
      engine::Physics::SphereCast(GetStartPoint(target, offset), radius, target.TransformDirection(direction),
                                  distance, layer, result.Hit);
  return result;
}

CastResultData CastExtension::RayCast(const engine::Transform& target, const CastConfig& config) {
  return RayCast(target, config.Direction, config.StartOffset, config.Distance, config.Layer);
}

CastResultData CastExtension::SphereCast(const engine::Transform& target, const SphereCastConfig& config) {
  return SphereCast(target, config.Direction, config.StartOffset, config.Radius, config.Distance,
                    config.Layer);
}

}  // namespace KodoExtension
