/*
 * The component's side of crowd movement: changes are forwarded to the NavigationWorld, while
 * state is read directly from the agent's slot in Detour's crowd. world_ and index_ decide whether
 * there is a slot to read, so the crowd accessors check both and fall back to a neutral answer.
 * Detour works with points on the mesh surface, and the readers add baseOffset to turn them into
 * transform positions. While a link is active, link_.valid takes precedence over the crowd's own
 * state.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <DetourCrowd.h>

#include <limits>

#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/navigation/navigation_world.h"

namespace engine {
namespace {

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// The target has been requested but its path isn't ready: being requested, queued, or waiting for
// the result.
bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// Covers an agent destroyed while still registered, so the world isn't left with a pointer to it.
NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavigationWorld* world = NavigationWorld::Current()) world->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (world_) world_->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  return world_ && world_->SetAgentDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (world_) world_->ResetAgentPath(*this);
}

bool NavMeshAgent::Warp(Vector3 position) { return world_ && world_->WarpAgent(*this, position); }

void NavMeshAgent::CompleteOffMeshLink() {
  if (world_) world_->CompleteAgentLink(*this);
}

void NavMeshAgent::ApplyParams() {
  if (world_) world_->UpdateAgentParams(*this);
}

const OffMeshLinkData& NavMeshAgent::currentOffMeshLinkData() const {
  // The owner is resolved again on each call, so a pointer kept from an earlier call may be out of
  // date.
  link_.owner = link_.valid ? linkOwner_.Get() : nullptr;
  return link_;
}

Vector3 NavMeshAgent::velocity() const {
  if (!world_ || index_ < 0) return Vector3::Zero();
  return V(world_->crowd()->getAgent(index_)->vel);
}

void NavMeshAgent::SetVelocity(Vector3 v) {
  if (!world_ || index_ < 0) return;
  dtCrowdAgent* ag = world_->crowd()->getEditableAgent(index_);
  // Steering takes over again from this velocity at the next step, within the acceleration.
  ag->vel[0] = v.x;
  ag->vel[1] = v.y;
  ag->vel[2] = v.z;
}

Vector3 NavMeshAgent::nextPosition() const {
  if (!world_ || index_ < 0) return transform().position();
  return V(world_->crowd()->getAgent(index_)->npos) + Vector3{0, baseOffset, 0};
}

bool NavMeshAgent::isOnNavMesh() const {
  // Tested first, so an agent on a link counts as on the mesh whatever the crowd's slot says.
  if (link_.valid) return true;
  return world_ && index_ >= 0 && world_->crowd()->getAgent(index_)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::hasPath() const {
  // Arrival is tracked here, since Detour's target can remain valid after the agent has got there.
  if (!hasDestination_ || arrived_) return false;
  if (link_.valid) return true;
  if (!world_ || index_ < 0) return false;
  const unsigned char state = world_->crowd()->getAgent(index_)->targetState;
  return state == DT_CROWDAGENT_TARGET_VALID || Pending(state);
}

bool NavMeshAgent::pathPending() const {
  return world_ && index_ >= 0 && hasDestination_ && Pending(world_->crowd()->getAgent(index_)->targetState);
}

float NavMeshAgent::remainingDistance() const {
  constexpr float kUnknown = std::numeric_limits<float>::infinity();
  if (!hasDestination_ || !world_ || index_ < 0) return kUnknown;
  const dtCrowdAgent* ag = world_->crowd()->getAgent(index_);
  const Vector3 at = V(ag->npos) + Vector3{0, baseOffset, 0};
  // After arrival the corners no longer matter; what is left is the straight gap to the
  // destination.
  if (arrived_) return Vector3::Distance(at, destination_);
  if (Pending(ag->targetState) || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kUnknown;
  // Both ends of each leg get the same lift, so the offset cancels out of the sum.
  const Vector3 lift{0, baseOffset, 0};
  float total = 0;
  Vector3 from = at;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vector3 corner = V(&ag->cornerVerts[i * 3]) + lift;
    total += Vector3::Distance(from, corner);
    from = corner;
  }
  // Without the end flag the last corner is just the limit of the look-ahead, so one straight leg
  // to the target is added. Corners 3 m and then 5 m on, with the target 4 m beyond, give 12.
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    total += Vector3::Distance(from, V(ag->targetPos) + lift);
  }
  return total;
}

void NavMeshAgent::GetCorners(std::vector<Vector3>& out) const {
  out.clear();
  if (!world_ || index_ < 0) return;
  const dtCrowdAgent* ag = world_->crowd()->getAgent(index_);
  const Vector3 lift{0, baseOffset, 0};
  // The agent's own position comes first even without a path, so an agent in the crowd yields at
  // least one point.
  out.push_back(V(ag->npos) + lift);
  if (!hasPath()) return;
  for (int i = 0; i < ag->ncorners; ++i) out.push_back(V(&ag->cornerVerts[i * 3]) + lift);
}

}  // namespace engine
