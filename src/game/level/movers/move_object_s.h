#pragma once
// A platform or obstacle that travels its authored points forever, back and forth or round a loop,
// on a path tween of scaled game time; optionally turning (yaw only) toward where it is heading. It
// ticks only while it turns.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

class MoveObjectS : public engine::Component {
 public:
  /// Waypoints in travel order; at least two.
  std::vector<engine::Ref<engine::Transform>> points;
  /// Authoring parent of the points.
  engine::Ref<engine::Transform> pointParent;
  /// Seconds of one pass along the path. [> 0]
  float timeMove = 5;
  /// Comes back to the first point at the end of each pass.
  bool closedPath = false;
  bool reversePath = false;
  engine::LoopType loopType = engine::LoopType::Yoyo;
  engine::Ease ease = engine::Ease::Linear;
  /// Read at each waypoint.
  bool lookAtTarget = false;
  /// Blend factor per second toward the heading.
  float rotationSpeed = 5;
  /// Logs every waypoint reached.
  bool useDebug = false;

  engine::Quaternion targetQ;
  /// Travelling back toward the first point.
  bool tempDir = false;

  /// Places the object at the path's start and starts the endless tween; logs and stays put when
  /// the path is too short.
  void Move();
  /// Yaw-only rotation looking horizontally from `start` to `target`.
  static engine::Quaternion GetLookRotation(engine::Vector3 start, engine::Vector3 target);
  /// One frame of turning `t` toward `target` (a slerp by `blend`); false once nothing is left to turn
  /// but float noise, when the caller can stop ticking.
  static bool TurnToward(engine::Transform& t, engine::Quaternion target, float blend);
  /// The path the tween walks (closing point and reversal applied); empty when points are missing.
  std::vector<engine::Vector3> BuildPath() const;
  const engine::Tween& moveTween() const { return moveTween_; }

  void OnFirstFrame() override { Move(); }
  void FrameTick() override;
  void OnDestroy() override { moveTween_.Kill(); }

  static void Reflect(engine::TypeBuilder<MoveObjectS>& t);

 private:
  void OnWaypoint(int index);

  std::vector<engine::Vector3> path_;
  engine::Tween moveTween_;
};
