#pragma once
// The legs of a bot, beside its navigation agent: destinations, acceleration and turning scaled with
// the speed, timed boosts, and a scripted jump over off-mesh links in place of the agent's own
// traversal (the agent must be authored with autoTraverseOffMeshLink off). The body first turns toward
// the link's far end, then flies there on one arc; then the agent takes over again from the link's end.
//
// Timers (boost, changed acceleration after a link) run on real time; the jump runs on game time.
#include <functional>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/tween/tween.h"

namespace engine {
class SceneObject;
}

namespace NPBot {

class AgentController : public engine::Component {
 public:
  /// How a link is crossed: the link's far end, the link's object, and the call that completes it.
  using LinkAction = std::function<void(engine::Vector3 destination, engine::SceneObject* link,
                                        std::function<void()> finish)>;

  /// Frames skipped between two refreshes of the cached path corners.
  static constexpr int calculateInterval = 2;

  // Authored per bot template.
  /// Acceleration per unit of speed (m/s² per m/s).
  float baseAcceleration = 0;
  /// Turning speed per unit of speed (degrees/s per m/s).
  float baseAngularSpeed = 0;
  /// Speed added during a boost, m/s.
  float maxBoostSpeed = 0;
  /// Length of a boost, seconds of real time.
  float timeBoostSpeed = 0;
  /// Seconds of jump per metre of jump distance.
  float baseJumpTime = 0;
  /// Shortest jump, seconds.
  float minJumpTime = 0;
  /// Height of the jump arc above the straight line from start to end, metres.
  float jumpForce = 0;
  /// Fraction of the remaining angle turned toward the jump per second.
  float jumpLookSpeed = 0;
  /// Each completed link is followed by a period of changed acceleration.
  bool changeAccelAfterOffMeshLink = false;
  /// Acceleration during that period, m/s².
  float accelAfterOffMeshLink = 0;
  /// Length of that period, seconds of real time.
  float timeChangeAccel = 0;

  // Run-time state (public for the bot's states and the skater bot's looks).
  /// The agent stands on an off-mesh link (copied every frame).
  bool isOnOffMeshLink = false;
  /// The base speed last given to SetSpeed.
  float speed = 0;
  /// Far end of the jump in progress.
  engine::Vector3 jumpDestination{};
  /// Last destination handed to the agent.
  engine::Vector3 targetDestination{};
  /// The post-link acceleration period runs: speed changes leave the acceleration alone.
  bool isCheatingAcceleration = false;
  /// Corners of the agent's path, refreshed every third frame.
  std::vector<engine::Vector3> corner;
  int calculateCount = 0;
  LinkAction OffmeshLinkAction;

  /// The body leaves the ground on a link (the link's bonus force).
  engine::Event<float> OnStartJump;
  /// The body lands.
  engine::Event<> OnFinishJump;

  bool isJumping() const { return isJumping_; }
  bool isActivated() const { return isActivated_; }
  /// A link traversal runs; destinations are refused meanwhile.
  bool isDoingOffMeshLink() const { return isDoingOffMeshLink_; }

  engine::NavMeshAgent* Agent() const { return agent_.Get(); }
  /// Agent speed × baseAcceleration.
  float Acceleration() const;
  /// The body is within 0.5 m of the agent's destination.
  bool IsReachTarget() const;
  /// The agent moves faster than 0.1 m/s.
  bool IsMoving() const;
  /// Agent velocity ÷ agent speed (0 while the speed is 0).
  float SpeedPercent() const;
  /// The agent's speed, a running boost included.
  float MaxSpeed() const;
  engine::Vector3 Velocity() const;

  /// Ignored while the agent is disabled or a link traversal runs. A destination the agent cannot
  /// reach leaves it standing until the next one.
  void SetDestination(engine::Vector3 position);
  /// Destination: where the body stands.
  void StopMove();
  /// While the agent is enabled: warps it there, at rest, with any link in progress completed.
  virtual void SetPosition(engine::Vector3 point);
  void Active(bool active);
  /// Base speed; cuts a running boost short.
  void SetSpeed(float value);
  void UpdateAcceleration();
  /// Speed + maxBoostSpeed for timeBoostSpeed seconds of real time; a boost during a boost restarts
  /// the timer (boosts do not stack).
  void Boost();
  /// Avoidance priority = priority + 50.
  void SetPriority(int priority);
  /// Abandons a link jump: no finish callback, no OnFinishJump; the agent's link stays unfinished until
  /// the next SetPosition.
  void StopJump();
  void OverrideOffMeshLink(LinkAction action) { OffmeshLinkAction = std::move(action); }
  /// The default link traversal: turn, then one jump arc of jumpForce + the link's bonus force.
  void Jump(engine::Vector3 destination, engine::SceneObject* link, std::function<void()> finish);
  /// The rotation the body should face: toward the jump, else toward the next path corner, else as it is.
  engine::Quaternion GetTargetLook() const;
  /// The nearest walkable mesh point within 10 m (the position itself when there is none).
  engine::Vector3 GetReachablePosition(engine::Vector3 position) const;
  /// Agent stopping distance + 3.
  float InteractionRange() const;

  void OnCreate() override;
  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<AgentController>& t) {
    t.Field("baseAcceleration", &AgentController::baseAcceleration)
        .Field("baseAngularSpeed", &AgentController::baseAngularSpeed)
        .Field("maxBoostSpeed", &AgentController::maxBoostSpeed)
        .Field("timeBoostSpeed", &AgentController::timeBoostSpeed)
        .Field("baseJumpTime", &AgentController::baseJumpTime)
        .Field("minJumpTime", &AgentController::minJumpTime)
        .Field("jumpForce", &AgentController::jumpForce)
        .Field("jumpLookSpeed", &AgentController::jumpLookSpeed)
        .Field("changeAccelAfterOffMeshLink", &AgentController::changeAccelAfterOffMeshLink)
        .Field("accelAfterOffMeshLink", &AgentController::accelAfterOffMeshLink)
        .Field("timeChangeAccel", &AgentController::timeChangeAccel);
  }

 private:
  void StartOffMeshLink();
  void CompleteOffMeshLink();
  void ChangeAcceleration();
  engine::Routine JumpRoutine(engine::Vector3 destination, float bonusForce, std::function<void()> finish);
  engine::Routine LookAtJumpRoutine(unsigned serial);

  engine::Ref<engine::NavMeshAgent> agent_;
  bool isJumping_ = false;
  // Which jump is current: a jump chained from the last one's finish must not be ended by it, and
  // the last one's look routine must not keep turning the body beside the new one's.
  unsigned jumpSerial_ = 0;
  bool isActivated_ = false;
  bool isDoingOffMeshLink_ = false;
  engine::Quaternion jumpLook_{};
  engine::Tween jumpTween_;
  /// The finish of the link being jumped, called when the jump lands.
  std::function<void()> jumpFinish_;
  engine::Tween boostTween_;
  engine::RoutineHandle jumpRoutine_;
};

}  // namespace NPBot
