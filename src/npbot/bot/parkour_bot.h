#pragma once
// One computer opponent posing as an online player. It connects with a random name near the player's
// progress, runs its range of stages along the route points of the parkour areas, now and then rests
// or throws its run away (a fall or a crash, then it lies dead and respawns at its stage's entry), and
// leaves when its range is done or it has died maxDie times. Its legs are an AgentController; its
// decisions run in a state machine (MoveState, RestState, SuicideState, DieState) whose logic runs
// every 16th frame.
//
// Abstract: a concrete bot supplies the ground and front probes and its looks (OnConnected), and calls
// the base when it overrides OnCreate, FrameTick, OnRecycled, Die or Revive. It is not registered
// itself: a concrete class lists these fields with ParkourBot::Reflect(t) from its own Reflect. Bots are
// pooled; the same object serves many runs, its Profile too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/raycast_hit.h"
#include "kodo/common/random_delay_caller.h"
#include "kodo/gui/ui/name_plate.h"
#include "kodo/pool/recyclable_object.h"
#include "kodo/state/state_machine.h"
#include "npbot/area/area_index.h"
#include "npbot/area/area_point_group.h"
#include "npbot/area/bot_suicide_point.h"
#include "npbot/area/parkour_area.h"
#include "npbot/bot/agent_controller.h"
#include "npbot/bot/parkour_bot_configs.h"
#include "npbot/common/profile_data.h"

namespace NPBot {

class ParkourBot : public KodoExtension::RecyclableObject {
 public:
  /// Frames skipped between two logic updates of the states.
  static constexpr int kLogicInterval = 15;
  /// Tag of the colliders that kill a falling bot.
  static constexpr const char* kDeadGroundTag = "DeadGround";

  // Authored.
  engine::Ref<AgentController> controller;
  engine::Ref<KodoExtension::UI::NamePlateFP> nameText;
  /// Puff spawned when the bot shows up, respawns or leaves.
  engine::AssetRef<KodoExtension::RecyclableObject> smokeEffect;
  /// Paces suicide decisions.
  KodoExtension::RandomDelayCaller checkDieDelay;
  /// Paces rest decisions while moving.
  KodoExtension::RandomDelayCaller checkRestDelay;
  /// Range of one rest, seconds of game time.
  float minTimeRest = 0;
  float maxTimeRest = 0;
  ParkourBotConfigs testConfig;
  /// By stages ahead of the player (0: the player's stage). Must not be empty.
  std::vector<ParkourBotConfigs> HigherConfigs;
  /// By stages behind the player minus one (0: one stage behind). Must not be empty.
  std::vector<ParkourBotConfigs> LowerConfigs;
  /// Deaths after which the bot leaves.
  int maxDie = 0;
  /// Seconds dead before respawning.
  float timeRevive = 0;
  /// A route point counts as reached within this distance, metres.
  float reachTargetRange = 0.5f;
  /// Height at which a falling bot counts as dead.
  float suicideDepth = -40;
  /// Suicide points must lie at least this far ahead, metres.
  float minFrontDistance = 0.55f;
  /// A fall run keeps moving forward while airborne.
  bool suicideAirMove = true;
  /// Initial vertical speed of a fall run, m/s.
  float startSuicideVelocity = 0;
  /// Seconds of game time between deciding to leave and vanishing.
  float timeWaitDisconnect = 0;
  /// Downward acceleration of a fall run, m/s².
  float gravity = 10;
  /// Fastest fall speed of a fall run, m/s (negative).
  float minVelocityY = -20;
  /// Test mode (set by Connect): the bot uses testConfig.
  bool isTesting = false;

  // Run-time state.
  ParkourBotConfigs Configs;
  /// In the race; cleared as soon as the bot starts to leave.
  bool IsConnected = false;
  AreaIndex CurrentAreaIndex;
  int dieCount = 0;
  /// A suicide run moves the bot.
  bool IsSuiciding = false;
  /// The fall run is airborne.
  bool IsFalling = false;
  /// The route point the bot heads for; null before the first one.
  engine::Ref<engine::Transform> moveTarget;
  /// False between death and respawn.
  bool isAlive = false;
  /// Name and global stage index; reused for every run.
  ProfileData Profile;
  /// The group moveTarget belongs to: the group the bot is heading for.
  engine::Ref<AreaPointGroup> CurrentPointGroup;
  engine::Ref<ParkourArea> CurrentArea;
  engine::Ref<ParkourArea> NextArea;
  /// The chosen point while a suicide run is pending.
  engine::Ref<BotSuicidePoint> suicidePoint;
  /// Set by the manager; called once when the bot has left (after it was parked).
  std::function<void(ParkourBot&)> OnDisconnect;

  KodoExtension::StateMachine<ParkourBot>& stateMachine() { return *stateMachine_; }

  /// Toward moveTarget (zero when practically there); the bot's forward without a target.
  engine::Vector3 MoveDirection() const;

  // Probes and looks of the concrete bot.
  /// True when ground lies below; `fallSpeed` is this frame's vertical step.
  virtual bool CheckGround(engine::RaycastHit& hit, float fallSpeed) = 0;
  /// True when something blocks the way straight ahead.
  virtual bool CheckFront(engine::RaycastHit& hit) = 0;
  /// Dresses the bot for a new run.
  virtual void OnConnected() = 0;
  /// Every frame, after the state machine's update.
  virtual void Calculation() {}
  /// After each reached target.
  virtual void OnCompleteTarget() {}
  /// isAlive false, one more death, the agent stopped.
  virtual void Die();
  /// Back on the stage's entry group; leaves after maxDie deaths.
  virtual void Revive();
  /// Abandons a link jump.
  virtual void StopOffMeshLink();

  /// Starts a run over the stage range `index`; the manager calls it right after spawning.
  void Connect(const AreaIndex& index, bool test);
  /// Leaves the race: stops steering, waits timeWaitDisconnect, parks the bot, calls OnDisconnect and
  /// puffs where it stood. A second call while leaving does nothing.
  void Disconnect();
  /// The difficulty for the bot's distance to the player; its MoveSpeed goes to the controller.
  void UpdateConfigs();
  void SetPriority(int priority);
  /// A random name of the manager's pool, shown over the bot and stored in Profile.
  void GetNewName();
  /// The smoke puff at the bot, 1.4 m up.
  void PlaySmokeEffect();
  bool IsReachTarget(engine::Vector3 point) const;
  /// A random suicide point ahead of the bot among those of the group it heads for, or null.
  BotSuicidePoint* GetSuicidePoint();
  /// Both decision timers start a new random delay.
  void ResetDelayer();
  /// The bot has arrived at moveTarget: next group, next stage or leaving.
  void CompleteTarget();

  /// Runs off straight ahead and falls until dead; then `finish`.
  void FallSuicide(std::function<void()> finish);
  /// Runs `distance` metres straight ahead; then `finish`.
  void CrashSuicide(std::function<void()> finish, float distance);
  void SetAlive();

  void OnCreate() override;
  void FrameTick() override;
  void PhysicsTick() override;
  /// Stops a run in progress (without its finish) and the agent.
  void OnRecycled() override;

  template <class T>
  static void Reflect(engine::TypeBuilder<T>& t) {
    RecyclableObject::Reflect(t);
    t.Field("controller", &ParkourBot::controller)
        .Field("nameText", &ParkourBot::nameText)
        .Field("smokeEffect", &ParkourBot::smokeEffect)
        .Field("checkDieDelay", &ParkourBot::checkDieDelay)
        .Field("checkRestDelay", &ParkourBot::checkRestDelay)
        .Field("minTimeRest", &ParkourBot::minTimeRest)
        .Field("maxTimeRest", &ParkourBot::maxTimeRest)
        .Field("testConfig", &ParkourBot::testConfig)
        .Field("HigherConfigs", &ParkourBot::HigherConfigs)
        .Field("LowerConfigs", &ParkourBot::LowerConfigs)
        .Field("maxDie", &ParkourBot::maxDie)
        .Field("timeRevive", &ParkourBot::timeRevive)
        .Field("reachTargetRange", &ParkourBot::reachTargetRange)
        .Field("suicideDepth", &ParkourBot::suicideDepth)
        .Field("minFrontDistance", &ParkourBot::minFrontDistance)
        .Field("suicideAirMove", &ParkourBot::suicideAirMove)
        .Field("startSuicideVelocity", &ParkourBot::startSuicideVelocity)
        .Field("timeWaitDisconnect", &ParkourBot::timeWaitDisconnect)
        .Field("gravity", &ParkourBot::gravity)
        .Field("minVelocityY", &ParkourBot::minVelocityY)
        .Field("isTesting", &ParkourBot::isTesting);
  }

 protected:
  /// Leaves the area it was on, enters the one of Profile.Stage and, with `init`, is placed at its entry.
  void StartNewArea(bool init);
  /// Picks the next group (a successor, or the next stage's entry) and heads for one of its points.
  void SetUpNextGroup();

 private:
  engine::Routine IEDisconnect();
  engine::Routine IEFallSuicide(std::function<void()> finish);
  engine::Routine IECrashSuicide(std::function<void()> finish, float distance);
  void FinishLeaving();
  /// "<what><name> at stage <n>", one info line.
  void LogArrival(const char* what) const;
  /// Goes on to the next stage when this one cannot be run (skipped, or its route is broken).
  void SkipArea();
  /// One error line about the route at the bot's stage.
  void ReportRoute(const std::string& problem) const;
  const ParkourBotConfigs& PickConfig(const std::vector<ParkourBotConfigs>& list, int index,
                                      const char* listName);
  /// Pure move along the body's horizontal forward (the agent is off during runs).
  engine::Vector3 HorizontalForward() const;
  void DebugSuicide();

  std::unique_ptr<KodoExtension::StateMachine<ParkourBot>> stateMachine_;
  std::vector<BotSuicidePoint*> validSuicidePoints_;
  /// Areas entered in a row without walking one (skipped or broken): bounded by the number of areas.
  int areasSkipped_ = 0;
  bool leaving_ = false;
};

}  // namespace NPBot
