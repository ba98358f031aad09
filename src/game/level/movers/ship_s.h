#pragma once
// A transporter that sails its route once at a constant speed (units per second, scaled game time)
// and stays at the last point. Waiting at its berth (the first route point, facing its rotation)
// again after a resetter volume or any revival of the player. It ticks only while it turns.
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/level/movers/transporter_s.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class ShipS : public TransporterS {
 public:
  /// Units per second along the route. [> 0]
  float speed = 5;
  /// Blend factor per second toward the heading.
  float rotationSpeed = 3;
  /// Authoring parent of the route points.
  engine::Ref<engine::Transform> movePointParent;
  /// The route; the first point is the berth.
  std::vector<engine::Ref<engine::Transform>> movePoints;

  engine::Tween moveTween;
  /// Where it turns to; set through TurnTo.
  engine::Quaternion targetQ;

  void ResetPosition() override;
  void Go() override;
  /// Sails `path` from its first point; a path of one point only places the ship there.
  void Move(const std::vector<engine::Vector3>& path);
  /// Yaw-only rotation looking horizontally from the ship to `target`.
  engine::Quaternion GetLookRotation(engine::Vector3 target) const;
  /// Turns toward `rotation` at rotationSpeed from the next frame on.
  void TurnTo(engine::Quaternion rotation);

  void OnCreate() override;
  void FrameTick() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<ShipS>& t);

 private:
  /// Route positions; empty (logged) when a point is missing.
  std::vector<engine::Vector3> RoutePositions() const;

  engine::Ref<engine::Collider> _collider;
};
