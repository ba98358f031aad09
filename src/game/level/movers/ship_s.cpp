/*
 * Sails a ship along its route with a speed-based path tween and turns it by a separate per-frame
 * slerp. Go collects the route positions, starts the tween through Move and switches the collider
 * off; ResetPosition kills the tween, returns the ship to its berth and switches the collider on
 * again. Both waypoints and resets set the heading through TurnTo, which starts the ticking that
 * FrameTick ends.
 */
#include "game/level/movers/ship_s.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/tween/path_tweens.h"
#include "game/level/movers/move_object_s.h"
#include "game/player/player_s.h"

void ShipS::Reflect(engine::TypeBuilder<ShipS>& t) {
  ReflectTransporter(t);
  t.Field("speed", &ShipS::speed)
      .Field("rotationSpeed", &ShipS::rotationSpeed)
      .Field("movePointParent", &ShipS::movePointParent)
      .Field("movePoints", &ShipS::movePoints);
}

void ShipS::OnCreate() {
  _collider = GetComponent<engine::Collider>();
  // OnRevive outlives a single ship, so OnDestroy has to undo this, or a revival would call into a
  // destroyed object.
  PlayerS::OnRevive.Subscribe(this, &ShipS::ResetPosition);
}

void ShipS::OnDestroy() {
  PlayerS::OnRevive.Unsubscribe(this, &ShipS::ResetPosition);
  moveTween.Kill();
}

std::vector<engine::Vector3> ShipS::RoutePositions() const {
  std::vector<engine::Vector3> path;
  for (std::size_t i = 0; i < movePoints.size(); ++i) {
    const engine::Transform* p = movePoints[i].Get();
    if (!p) {
      engine::Log::Error("ShipS '" + name() + "': movePoints[" + std::to_string(i) + "] is missing");
      // An empty result makes Move report that there is no route, and the ship stays where it is.
      return {};
    }
    path.push_back(p->position());
  }
  return path;
}

void ShipS::ResetPosition() {
  TransporterS::ResetPosition();
  // The tween has to go before the ship is placed, or it would carry on moving it away from the
  // berth.
  moveTween.Kill();
  if (const engine::Transform* berth = movePoints.empty() ? nullptr : movePoints.front().Get()) {
    transform().SetPosition(berth->position());
    TurnTo(berth->rotation());
  } else {
    engine::Log::Error("ShipS '" + name() + "': no berth, movePoints is empty or its first point is missing");
    // Aiming at the current rotation cancels a turn left over from sailing.
    TurnTo(transform().rotation());
  }
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
}

void ShipS::Go() {
  TransporterS::Go();
  Move(RoutePositions());
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
}

engine::Quaternion ShipS::GetLookRotation(engine::Vector3 target) const {
  return MoveObjectS::GetLookRotation(transform().position(), target);
}

void ShipS::Move(const std::vector<engine::Vector3>& path) {
  moveTween.Kill();
  if (path.empty()) {
    engine::Log::Error("ShipS '" + name() + "': no route to sail");
    return;
  }
  transform().SetPosition(path.front());
  if (path.size() < 2) {
    engine::Log::Warning("ShipS '" + name() + "': a route of one point, nowhere to sail");
    return;
  }
  // The ship already stands at the path's first point when a bad speed ends the call.
  if (speed <= 0) {
    engine::Log::Error("ShipS '" + name() + "': speed " + std::to_string(speed) + " must be above 0");
    return;
  }
  engine::Tweens::PathOptions options;
  options.type = engine::PathType::Linear;
  options.resolution = 10;
  const int last = static_cast<int>(path.size()) - 1;
  // SetSpeedBased makes the number passed as duration count as units per second: 20 units at speed
  // 5 take 4 seconds. The callback captures path by value because Go passes a temporary that is
  // gone before later waypoints.
  moveTween = engine::Tweens::Path(&transform(), path, speed, options)
                  .SetSpeedBased()
                  .SetEase(engine::Ease::Linear)
                  .SetTarget(&sceneObject())
                  .OnWaypoint([this, path, last](int i) {
                    // With three points last is 2: waypoint 0 turns toward point 1, waypoint 1
                    // toward point 2, and waypoint 2 keeps the heading, having no next point.
                    if (i >= 0 && i < last) TurnTo(GetLookRotation(path[static_cast<std::size_t>(i) + 1]));
                  });
}

void ShipS::TurnTo(engine::Quaternion rotation) {
  targetQ = rotation;
  SetTicking(true);
}

void ShipS::FrameTick() {
  if (!MoveObjectS::TurnToward(transform(), targetQ, rotationSpeed * engine::Time::deltaTime()))
    SetTicking(false);
}
