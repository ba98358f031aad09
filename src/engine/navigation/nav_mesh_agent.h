#pragma once
// An agent moved over the navigation mesh by the runtime's crowd (NavigationWorld) on every physics
// tick: steering, acceleration and avoidance come from Detour; the transform follows the agent's
// position (and its heading, turned at `angularSpeed`, while `updateRotation`).
//
// Off-mesh links: with `autoTraverseOffMeshLink` the crowd carries the agent across on its own. Without
// it the agent stops at the link's start with isOnOffMeshLink() true and currentOffMeshLinkData() set;
// the agent no longer moves the transform, the caller moves the body across however it likes and then
// calls CompleteOffMeshLink(), which places the agent at the link's end and resumes the path to the
// destination from there. Warp also ends a link.
//
// Every position the agent takes or reports is a transform position: the mesh point raised by
// baseOffset. Speed, acceleration, angular speed, stopping distance, priority and the link and update
// flags are read on every step; radius, height and areaMask need ApplyParams().
//
// Avoidance priority: Detour's crowd has none, so on every step an agent with a more important
// neighbour steers away from its neighbours (separation and velocity avoidance on), one with only
// equal neighbours shares the avoiding, and one with no neighbour more important or equal keeps its
// line (no separation, no velocity avoidance; collisions still push agents apart).
#include <optional>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class NavMeshLink;

struct OffMeshLinkData {
  bool valid = false;
  /// Where the link meets the ground, raised by the agent's baseOffset.
  Vector3 startPos{};
  /// The end the agent is heading for (the far end of a bidirectional link taken backwards).
  Vector3 endPos{};
  /// The authored link; null when the component is gone.
  NavMeshLink* owner = nullptr;
};

class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  ~NavMeshAgent() override;

  /// Top speed, m/s. [>= 0]
  float speed = 3.5f;
  /// m/s². [>= 0]
  float acceleration = 8.0f;
  /// Degrees per second the transform turns toward the direction of travel.
  float angularSpeed = 120.0f;
  /// The agent stops when its destination is this close along the path, metres.
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  /// Height of the transform above the mesh surface, metres.
  float baseOffset = 0.0f;
  /// 0 … 99; lower is more important: less important agents make way for more important ones.
  int avoidancePriority = 50;
  bool autoTraverseOffMeshLink = true;
  bool updatePosition = true;
  bool updateRotation = true;
  /// Areas the agent may walk (bit i: area i; -1 all).
  int areaMask = -1;

  /// Asks for a path to the nearest mesh point of `target` (within 2 m across, 4 m up or down); false
  /// (nothing changes) when the agent is not on a mesh or the target has no mesh point near it. An
  /// unreachable target sends the agent to the nearest point it can reach. On a link the destination
  /// is kept for CompleteOffMeshLink.
  bool SetDestination(Vector3 target);
  void ResetPath();
  /// Places the agent at the nearest mesh point of `position`, without a path and with zero velocity.
  bool Warp(Vector3 position);
  Vector3 destination() const { return destination_; }
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  /// Where the agent is on the mesh (the transform follows it while updatePosition).
  Vector3 nextPosition() const;
  /// In the crowd on a mesh polygon, or on a link.
  bool isOnNavMesh() const;
  /// A destination not reached yet (it is reached when it is stoppingDistance away, at least 5 cm).
  bool hasPath() const;
  bool pathPending() const;
  /// Straight-line sum along the current corners to the destination (the corners beyond Detour's
  /// look-ahead of 4 counted as one straight line); infinity without a destination or while pending.
  float remainingDistance() const;
  /// The corners of the current path from the agent's position on (at most Detour's look-ahead of 4 …
  /// the full corridor is not walked per frame). Written into `out`, which keeps its capacity.
  void GetCorners(std::vector<Vector3>& out) const;

  bool isOnOffMeshLink() const { return link_.valid; }
  const OffMeshLinkData& currentOffMeshLinkData() const;
  /// Nothing happens when the agent is not on a link.
  void CompleteOffMeshLink();

  /// After changing radius, height or areaMask (the rest is read on every step). Values out of range
  /// are logged and replaced.
  void ApplyParams();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("areaMask", &NavMeshAgent::areaMask);
  }

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int index_ = -1;   // slot in the crowd, -1 when not in it
  int filter_ = -1;  // the crowd's query filter slot while in it
  Vector3 destination_{};
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool waiting_ = false;  // refused by a full crowd: placed when a slot frees
  mutable OffMeshLinkData link_;
  Ref<NavMeshLink> linkOwner_;
};

}  // namespace engine
