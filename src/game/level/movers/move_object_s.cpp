/*
 * Moves an object along its points with an endless path tween and turns it by a separate per-frame
 * slerp. Move builds path_, places the object at its start and starts the tween; the tween then
 * reports waypoints to OnWaypoint, which picks a new targetQ and switches ticking on. FrameTick
 * turns toward targetQ and switches ticking off once the turn is done. path_ must stay as the
 * tween got it, since waypoint indices refer to it.
 */
#include "game/level/movers/move_object_s.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/tween/path_tweens.h"

void MoveObjectS::Reflect(engine::TypeBuilder<MoveObjectS>& t) {
  t.Field("points", &MoveObjectS::points)
      .Field("pointParent", &MoveObjectS::pointParent)
      .Field("timeMove", &MoveObjectS::timeMove)
      .Field("closedPath", &MoveObjectS::closedPath)
      .Field("reversePath", &MoveObjectS::reversePath)
      .Field("loopType", &MoveObjectS::loopType)
      .Field("ease", &MoveObjectS::ease)
      .Field("lookAtTarget", &MoveObjectS::lookAtTarget)
      .Field("rotationSpeed", &MoveObjectS::rotationSpeed)
      .Field("useDebug", &MoveObjectS::useDebug);
}

engine::Quaternion MoveObjectS::GetLookRotation(engine::Vector3 start, engine::Vector3 target) {
  engine::Vector3 d = target - start;
  // Dropping the height keeps the turn to yaw. The test below is on squared length, so a
  // horizontal offset under 0.00001 counts as vertical and gives identity, which is world forward,
  // not the current heading.
  d.y = 0;
  // Straight up or down: no heading to take.
  if (d.SqrMagnitude() < 1e-10f) return engine::Quaternion::Identity();
  return engine::Quaternion::LookRotation(d);
}

bool MoveObjectS::TurnToward(engine::Transform& t, engine::Quaternion target, float blend) {
  // The world rotation as reading it would give it, without refreshing the pose the path tween has
  // just moved: it stays stale, so the turn below tells no watcher a second time.
  const engine::Transform* parent = t.parent();
  const engine::Quaternion now =
      parent ? (parent->rotation() * t.localRotation()).Normalized() : t.localRotation();
  const engine::Quaternion next = engine::Quaternion::Slerp(now, target, blend);
  t.SetRotation(next);
  // q and -q are the same rotation. Within a millionth the slerp only shuffles the last bits.
  const float s = engine::Quaternion::Dot(next, target) < 0 ? -1.0f : 1.0f;
  // The largest component difference decides. With next (0, 0, 0, 1) and target (0, 0, 0, -1) the
  // dot is -1, s becomes -1 and left is 0, so the turn counts as finished.
  const float left = std::max({std::fabs(next.x - s * target.x), std::fabs(next.y - s * target.y),
                               std::fabs(next.z - s * target.z), std::fabs(next.w - s * target.w)});
  return left > 1e-6f;
}

std::vector<engine::Vector3> MoveObjectS::BuildPath() const {
  std::vector<engine::Vector3> path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const engine::Transform* p = points[i].Get();
    if (!p) {
      engine::Log::Error("MoveObjectS '" + name() + "': points[" + std::to_string(i) + "] is missing");
      // One missing point discards the whole path, so the object never travels a route with a
      // corner cut out.
      return {};
    }
    path.push_back(p->position());
  }
  // Closing comes before reversal, so the path still starts and ends at the first point: A B C
  // becomes A B C A, then A C B A.
  if (closedPath && !path.empty()) path.push_back(path.front());
  if (reversePath) std::reverse(path.begin(), path.end());
  return path;
}

void MoveObjectS::Move() {
  // Ends a tween from an earlier call, so that two never drive the same transform.
  moveTween_.Kill();
  if (points.size() < 2) {
    engine::Log::Error("MoveObjectS '" + name() + "': needs at least two points, has " +
                       std::to_string(points.size()));
    return;
  }
  path_ = BuildPath();
  // Points were counted above, so a short path here means one was missing, which BuildPath has
  // logged.
  if (path_.size() < 2) return;
  if (timeMove <= 0) {
    engine::Log::Error("MoveObjectS '" + name() + "': timeMove " + std::to_string(timeMove) +
                       " must be above 0; using 1");
  }
  transform().SetPosition(path_.front());
  tempDir = false;
  // Starting from the current rotation leaves nothing to turn until a waypoint sets a heading.
  targetQ = transform().rotation();
  engine::Tweens::PathOptions options;
  options.type = engine::PathType::Linear;
  options.resolution = 10;
  moveTween_ = engine::Tweens::Path(&transform(), path_, timeMove > 0 ? timeMove : 1, options)
                   .SetEase(ease)
                   .SetLoops(-1, loopType)
                   .SetTarget(&sceneObject())
                   .OnWaypoint([this](int i) { OnWaypoint(i); });
}

void MoveObjectS::OnWaypoint(int index) {
  const int last = static_cast<int>(path_.size()) - 1;
  if (index < 0 || index > last) return;
  if (lookAtTarget) {
    int step = 1;
    // tempDir remembers the direction between the ends. With four points, waypoint 0 faces 1 and
    // waypoint 3 sets the flag and faces 2; on the way back 2 faces 1, until waypoint 0 clears it.
    if (index == last) tempDir = true;
    if (index == 0) {
      tempDir = false;
    } else {
      step = tempDir ? -1 : 1;
    }
    const int next = std::clamp(index + step, 0, last);
    targetQ = GetLookRotation(path_[static_cast<std::size_t>(index)], path_[static_cast<std::size_t>(next)]);
    SetTicking(true);
  }
  if (useDebug) engine::Log::Info("Index: " + std::to_string(index));
}

void MoveObjectS::FrameTick() {
  // Clearing lookAtTarget in mid-turn stops the ticking without another step. At rotationSpeed 5
  // and a frame of 0.02 s the blend is 0.1, a tenth of the remaining turn.
  if (!lookAtTarget || !TurnToward(transform(), targetQ, rotationSpeed * engine::Time::deltaTime()))
    SetTicking(false);
}
