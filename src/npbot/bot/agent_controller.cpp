/*
 * Drives a bot's NavMeshAgent: destinations, speed, boosts and the crossing of off-mesh links by a
 * jump. FrameTick notices that the agent stands on a link and hands the crossing to
 * OffmeshLinkAction, by default Jump, which turns the body, flies it with a tween and then runs
 * the finish callback that gives control back to the agent. Acceleration and turning rate are
 * derived from the agent's current speed, so speed changes go through UpdateAcceleration. Delayed
 * callbacks hold a Ref to the controller and resolve it when they run, since it may be gone by
 * then.
 */
#include "npbot/bot/agent_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/tween/jump_tweens.h"
#include "engine/tween/tween_manager.h"
#include "kodo/geometry/navigation_extension.h"
#include "kodo/geometry/transform_extension.h"
#include "npbot/area/off_mesh_link_extension.h"
#include "npbot/common/log_once.h"

namespace NPBot {

using engine::Quaternion;
using engine::Vector3;
using KodoExtension::TransformExtension;

namespace {
// Turning toward the jump ends, and the flight starts, once the body faces the far end this closely.
constexpr float kJumpFacingDegrees = 20.0f;
constexpr float kReachDistance = 0.5f;
constexpr float kMovingSpeed = 0.1f;
// Compared with a squared distance, so it means about 0.45 metres.
constexpr float kCornerAheadSqrDistance = 0.2f;
constexpr float kReachableSearchDistance = 10.0f;
}  // namespace

void AgentController::OnCreate() {
  agent_ = GetComponent<engine::NavMeshAgent>();
  if (!agent_) {
    LogOnce::Error("AgentController on \"" + sceneObject().name() +
                   "\": no NavMeshAgent on the same object; the bot cannot move");
  }
  corner.reserve(8);
  engine::Ref<AgentController> self(this);
  OffmeshLinkAction = [self](Vector3 destination, engine::SceneObject* link, std::function<void()> finish) {
    if (AgentController* c = self.Get()) c->Jump(destination, link, std::move(finish));
  };
}

void AgentController::FrameTick() {
  engine::NavMeshAgent* agent = agent_.Get();
  isOnOffMeshLink = agent && agent->isOnOffMeshLink();
  // The isDoingOffMeshLink_ test keeps a crossing that lasts many frames from being started again
  // on each of them.
  if (agent && agent->isActiveAndEnabled() && !agent->autoTraverseOffMeshLink && !isDoingOffMeshLink_ &&
      isOnOffMeshLink) {
    StartOffMeshLink();
  }
  // The count restarts at 0 and must exceed the interval, so an interval of 4 refreshes the
  // corners on every fifth tick. Between refreshes `corner` may lag behind the agent's path.
  if (++calculateCount > calculateInterval) {
    if (agent) {
      agent->GetCorners(corner);
    } else {
      corner.clear();
    }
    calculateCount = 0;
  }
  if (engine::Keyboard::present() && engine::Keyboard::GetKeyDown(engine::Key::T)) Boost();
}

void AgentController::StartOffMeshLink() {
  // Used without a null test because FrameTick has already checked the agent before calling.
  engine::NavMeshAgent* agent = agent_.Get();
  const engine::OffMeshLinkData& data = agent->currentOffMeshLinkData();
  // Only authored links are crossed; anything else is looked at again next frame.
  engine::NavMeshLink* link = data.owner;
  if (!link) return;
  agent->updateRotation = false;
  // Set before the action runs, because finish may be called at once, as in the else branch below.
  // Set afterwards, the flag would stay true and block further links and destinations.
  isDoingOffMeshLink_ = true;
  engine::Ref<AgentController> self(this);
  std::function<void()> finish = [self] {
    if (AgentController* c = self.Get()) c->CompleteOffMeshLink();
  };
  if (OffmeshLinkAction) {
    // A replacement action must call finish when the crossing ends; until then the agent's own
    // rotation stays off and SetDestination is ignored.
    OffmeshLinkAction(data.endPos, &link->sceneObject(), std::move(finish));
  } else {
    finish();
  }
}

void AgentController::CompleteOffMeshLink() {
  if (changeAccelAfterOffMeshLink) ChangeAcceleration();
  engine::NavMeshAgent* agent = agent_.Get();
  if (agent) agent->updateRotation = true;
  // From here SetDestination is accepted again and FrameTick may start another link.
  isDoingOffMeshLink_ = false;
  if (agent) agent->CompleteOffMeshLink();
}

void AgentController::ChangeAcceleration() {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  agent->acceleration = accelAfterOffMeshLink;
  isCheatingAcceleration = true;
  // Not kept: each link starts its own period and none is cancelled.
  engine::Ref<AgentController> self(this);
  engine::Tweens::DelayedCall(
      timeChangeAccel,
      [self] {
        AgentController* c = self.Get();
        if (!c) return;
        c->isCheatingAcceleration = false;
        if (engine::NavMeshAgent* a = c->agent_.Get()) {
          // Uses the agent's speed at expiry, so a boost or SetSpeed made in the meantime is taken
          // into account.
          a->acceleration = a->speed * c->baseAcceleration;
        }
      },
      true);
}

void AgentController::Jump(Vector3 destination, engine::SceneObject* link, std::function<void()> finish) {
  float bonusForce = 0;
  if (link) {
    if (auto* extension = link->GetComponent<OffMeshLinkExtension>()) bonusForce = extension->BonusForce;
  }
  jumpRoutine_ = StartRoutine(JumpRoutine(destination, bonusForce, std::move(finish)));
}

engine::Routine AgentController::JumpRoutine(Vector3 destination, float bonusForce,
                                             std::function<void()> finish) {
  jumpDestination = destination;
  jumpLook_ = TransformExtension::GetCharacterLookRotation(transform(), destination);
  // Must be true before LookAtJumpRoutine starts, whose loop would otherwise end at once and leave
  // the wait for `facing` with nothing turning the body.
  isJumping_ = true;
  // Each jump gets its own number, so a turning loop or completion callback left from an earlier
  // jump can tell that it is outdated.
  const unsigned serial = ++jumpSerial_;
  StartRoutine(LookAtJumpRoutine(serial));
  auto facing = [this] { return Quaternion::Angle(transform().rotation(), jumpLook_) < kJumpFacingDegrees; };
  if (!facing()) co_await engine::WaitUntil(facing);

  // Measured after the turn, in three dimensions. A boost raises the agent's speed above the base
  // speed, so boosted jumps are shorter.
  float duration =
      std::max(Vector3::Distance(transform().position(), destination) * baseJumpTime, minJumpTime);
  const float agentSpeed = MaxSpeed();
  // With base speed 4 and a boosted agent speed of 6, a jump of 1.2 s takes 0.8 s. The scaling
  // follows the max above, so a boosted jump may be shorter than minJumpTime.
  if (agentSpeed > 0) duration *= speed / agentSpeed;
  OnStartJump.Invoke(bonusForce);
  // Kept here rather than in the completion callback, which then fits the callback's own storage.
  jumpFinish_ = std::move(finish);
  engine::Ref<AgentController> self(this);
  jumpTween_ = engine::Tweens::Jump(&transform(), destination, jumpForce + bonusForce, 1, duration)
                   .SetEase(engine::Ease::Linear)
                   .OnComplete([self, serial] {
                     AgentController* c = self.Get();
                     if (!c) return;
                     // Moved out and cleared before the call, so a new jump started from within it
                     // can store its own callback.
                     std::function<void()> done = std::move(c->jumpFinish_);
                     c->jumpFinish_ = nullptr;
                     if (done) done();
                     // The callback may have destroyed the controller, so the Ref is resolved
                     // again.
                     c = self.Get();
                     if (!c) return;
                     // If the callback began another jump, the serial has moved on and isJumping_
                     // belongs to that one.
                     if (c->jumpSerial_ == serial) c->isJumping_ = false;
                     c->OnFinishJump.Invoke();
                   });
}

engine::Routine AgentController::LookAtJumpRoutine(unsigned serial) {
  while (isJumping_ && serial == jumpSerial_) {
    engine::Transform& body = transform();
    if (jumpLookSpeed > 0) {
      // The factor is a share of the remaining turn: at 0.02 s per frame and a speed of 10 it is
      // 0.2, so the turn slows as it nears the target.
      body.SetRotation(
          Quaternion::Lerp(body.rotation(), jumpLook_, engine::Time::deltaTime() * jumpLookSpeed));
    } else {
      // No turning rate authored: face the jump at once rather than wait on the link for ever.
      body.SetRotation(jumpLook_);
    }
    co_await engine::NextFrame();
  }
}

// Abandons a jump in either phase, turning or flying, without running its finish callback. The
// agent's link is therefore not completed here; SetPosition does that.
void AgentController::StopJump() {
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->updateRotation = true;
  isDoingOffMeshLink_ = false;
  isJumping_ = false;
  // A jump still turning would otherwise take off later.
  if (jumpRoutine_) StopRoutine(jumpRoutine_);
  jumpRoutine_ = {};
  jumpTween_.Kill(false);
  jumpFinish_ = nullptr;
}

float AgentController::Acceleration() const {
  const engine::NavMeshAgent* agent = agent_.Get();
  return agent ? agent->speed * baseAcceleration : 0.0f;
}

bool AgentController::IsReachTarget() const {
  const engine::NavMeshAgent* agent = agent_.Get();
  // Measured to the agent's own destination, which can differ from targetDestination.
  return agent && Vector3::Distance(transform().position(), agent->destination()) < kReachDistance;
}

bool AgentController::IsMoving() const { return Velocity().Magnitude() > kMovingSpeed; }

float AgentController::SpeedPercent() const {
  // Relative to the agent's current limit, boost included: moving at 5 with a boosted limit of 10
  // gives 0.5.
  const float max = MaxSpeed();
  return max > 0 ? Velocity().Magnitude() / max : 0.0f;
}

float AgentController::MaxSpeed() const {
  const engine::NavMeshAgent* agent = agent_.Get();
  return agent ? agent->speed : 0.0f;
}

Vector3 AgentController::Velocity() const {
  const engine::NavMeshAgent* agent = agent_.Get();
  return agent ? agent->velocity() : Vector3{};
}

void AgentController::SetDestination(Vector3 position) {
  engine::NavMeshAgent* agent = agent_.Get();
  // A request made during a link crossing or while the agent is disabled is dropped, not queued;
  // callers have to ask again. StopMove goes through here and is dropped likewise.
  if (!agent || !agent->isActiveAndEnabled() || isDoingOffMeshLink_) return;
  targetDestination = position;
  // A failed query must not leave the agent running to its previous target.
  if (!agent->SetDestination(position)) agent->ResetPath();
}

void AgentController::StopMove() { SetDestination(transform().position()); }

void AgentController::SetPosition(Vector3 point) {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent || !agent->isActiveAndEnabled()) return;
  agent->Warp(point);
  // Clears the speed from before the warp, so the bot does not slide on from its new place.
  agent->SetVelocity({});
  agent->CompleteOffMeshLink();
}

void AgentController::Active(bool active) {
  isActivated_ = active;
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->SetEnabled(active);
}

void AgentController::SetSpeed(float value) {
  speed = value;
  if (engine::NavMeshAgent* agent = agent_.Get()) agent->speed = value;
  UpdateAcceleration();
}

void AgentController::UpdateAcceleration() {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  // During the period after a link the special acceleration is left alone; the delayed call in
  // ChangeAcceleration restores the normal one. The turning rate is updated either way.
  if (!isCheatingAcceleration) agent->acceleration = agent->speed * baseAcceleration;
  agent->angularSpeed = agent->speed * baseAngularSpeed;
}

void AgentController::Boost() {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  // Added to the base speed, not the agent's current one, so repeated boosts do not pile up: 5 + 2
  // stays 7.
  agent->speed = speed + maxBoostSpeed;
  UpdateAcceleration();
  // Without this the timer of an earlier boost would cut the new one short.
  boostTween_.Kill(false);
  // Acceleration and turning keep their boosted values until the next SetSpeed or boost.
  engine::Ref<AgentController> self(this);
  boostTween_ = engine::Tweens::DelayedCall(
      timeBoostSpeed,
      [self] {
        AgentController* c = self.Get();
        if (!c) return;
        if (engine::NavMeshAgent* a = c->agent_.Get()) {
          a->speed = c->speed;
        }
      },
      true);
}

void AgentController::SetPriority(int priority) {
  engine::NavMeshAgent* agent = agent_.Get();
  if (!agent) return;
  // Priority 0 becomes 50. Nothing is clamped, so the caller has to keep the sum within the
  // agent's range.
  agent->avoidancePriority = priority + 50;
}

Quaternion AgentController::GetTargetLook() const {
  if (isJumping_) return TransformExtension::GetCharacterLookRotation(transform(), jumpDestination);
  // Looks toward the second corner and therefore needs at least two. When that corner is too close
  // to give a steady direction, the current rotation is kept.
  if (corner.size() > 1 &&
      Vector3::SqrDistance(transform().position(), corner[1]) > kCornerAheadSqrDistance) {
    return TransformExtension::GetCharacterLookRotation(transform(), corner[1]);
  }
  return transform().rotation();
}

Vector3 AgentController::GetReachablePosition(Vector3 position) const {
  return KodoExtension::NavigationExtension::SamplePosition(position, kReachableSearchDistance);
}

float AgentController::InteractionRange() const {
  const engine::NavMeshAgent* agent = agent_.Get();
  return (agent ? agent->stoppingDistance : 0.0f) + 3.0f;
}

}  // namespace NPBot
