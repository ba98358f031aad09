/*
 * Takes a pooled bot through its range of stages and in and out of the race. Connect resets the
 * run and enters the first stage through StartNewArea; SetUpNextGroup then picks a group and a
 * point, and CompleteTarget, on arrival, chooses between another group, the next stage and
 * leaving. Stages that cannot be run go through SkipArea, which calls StartNewArea again one stage
 * further. The stage in Profile, CurrentPointGroup and NextArea together hold the place on the
 * route, so they have to stay in step.
 */
#include "npbot/bot/parkour_bot.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/input/keyboard.h"
#include "kodo/collections/random_extension.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/states/die_state.h"
#include "npbot/bot/states/move_state.h"
#include "npbot/bot/states/rest_state.h"
#include "npbot/bot/states/suicide_state.h"
#include "npbot/common/log_once.h"
#include "npbot/manager/parkour_bot_manager.h"

namespace NPBot {

using engine::Vector3;

namespace {
constexpr float kSmokeHeight = 1.4f;
}  // namespace

void ParkourBot::OnCreate() {
  stateMachine_ = std::make_unique<KodoExtension::StateMachine<ParkourBot>>(this, kLogicInterval);
  // Made now, so that a bot's first rest or run at a suicide point mid-race allocates nothing.
  stateMachine_->Prepare<MoveState, SuicideState, DieState, RestState>();
  Configs = PickConfig(HigherConfigs, 0, "HigherConfigs");
  validSuicidePoints_.reserve(8);
  // Room for the longest name, here and in the plate, so a bot that joins mid-race with a name past
  // the short-string size copies it into storage it already has.
  std::size_t room = 0;
  const ParkourBotManager* manager = ParkourBotManager::Ins();
  if (const NameDatas* names = manager ? manager->nameDatas.Get() : nullptr) {
    for (const std::string& n : names->Names) room = std::max(room, n.size());
  }
  Profile.Name.reserve(room);
  if (KodoExtension::UI::NamePlateFP* plate = nameText.Get()) plate->text.reserve(room);
}

Vector3 ParkourBot::MoveDirection() const {
  if (const engine::Transform* target = moveTarget.Get()) {
    return (target->position() - transform().position()).Normalized();
  }
  return transform().forward();
}

// The same object has served earlier runs, so their state is cleared first. With leaving_ still
// set, Disconnect would return at once and the bot could not leave again.
void ParkourBot::Connect(const AreaIndex& index, bool test) {
  CurrentAreaIndex = index;
  isTesting = test;
  dieCount = 0;
  IsConnected = true;
  leaving_ = false;
  areasSkipped_ = 0;
  Profile.SetStage(index.Start);
  moveTarget = nullptr;
  isAlive = true;
  ResetDelayer();
  GetNewName();
  LogArrival("bot joined: ");
  AgentController* legs = controller.Get();
  if (!legs) {
    LogOnce::Error("ParkourBot \"" + PoolName() + "\": no controller (AgentController) set; the bot leaves");
    Disconnect();
    return;
  }
  // The agent has to be on before StartNewArea, because the controller ignores SetPosition and
  // SetDestination while the agent is disabled.
  legs->Active(true);
  StartNewArea(true);
  stateMachine_->ChangeState<MoveState>();
  PlaySmokeEffect();
  OnConnected();
}

// With init false the bot has walked to the entry and is not moved; CurrentPointGroup becomes that
// entry, and SetUpNextGroup looks for its successor.
void ParkourBot::StartNewArea(bool init) {
  const ParkourAreaManager* areas = ParkourAreaManager::Ins();
  if (ParkourArea* old = CurrentArea.Get()) old->Disconnect(this);
  ParkourArea* area = areas ? areas->GetArea(Profile.Stage()) : nullptr;
  CurrentArea = area;
  NextArea = areas ? areas->GetArea(Profile.Stage() + 1) : nullptr;
  CurrentPointGroup = area ? area->FirstPointGroup.Get() : nullptr;
  if (area) area->Connect(this);
  UpdateConfigs();

  // End is exclusive: with Start 4 and End 6 the bot runs stages 4 and 5 and leaves on entering 6.
  if (Profile.Stage() >= CurrentAreaIndex.End) {
    Disconnect();
    return;
  }
  if (!area) {
    // An empty area list is reported by the manager.
    if (!areas) LogOnce::Error("ParkourBot: no ParkourAreaManager in the scene; bots leave");
    Disconnect();
    return;
  }
  if (area->Skip) {
    SkipArea();
    return;
  }
  AreaPointGroup* entry = area->FirstPointGroup.Get();
  if (!entry) {
    ReportRoute("has no FirstPointGroup");
    SkipArea();
    return;
  }
  if (init) {
    engine::Transform* point = entry->GetRandomPoint();
    if (!point) {
      ReportRoute("entry group \"" + entry->sceneObject().name() + "\" has no Points");
      SkipArea();
      return;
    }
    if (AgentController* legs = controller.Get()) legs->SetPosition(point->position());
  }
  SetUpNextGroup();
}

void ParkourBot::SetUpNextGroup() {
  AreaPointGroup* current = CurrentPointGroup.Get();
  AreaPointGroup* next = nullptr;
  if (current && current->HasNext()) {
    next = current->GetRandomNextGroup();
    if (!next)
      ReportRoute("group \"" + current->sceneObject().name() + "\" lists a NextGroups entry that is missing");
  } else {
    // The last group of the area leads on to the next stage's entry, whose navigation goes on now.
    ParkourArea* nextArea = NextArea.Get();
    next = nextArea ? nextArea->FirstPointGroup.Get() : nullptr;
    if (nextArea) nextArea->Connect(this);
    if (!next) {
      ReportRoute("group \"" + (current ? current->sceneObject().name() : std::string("?")) +
                  "\" has no NextGroups and the next stage's area \"" +
                  (nextArea ? nextArea->sceneObject().name() : std::string("?")) +
                  "\" has no FirstPointGroup");
    }
  }
  if (!next) {
    SkipArea();
    return;
  }
  engine::Transform* point = next->GetRandomPoint();
  if (!point) {
    ReportRoute("group \"" + next->sceneObject().name() + "\" has no Points");
    SkipArea();
    return;
  }
  // Changed only once both a group and a point are found. Having a target also ends a series of
  // skips, so the count returns to zero.
  CurrentPointGroup = next;
  moveTarget = point;
  areasSkipped_ = 0;
  if (AgentController* legs = controller.Get()) legs->SetDestination(point->position());
}

void ParkourBot::SkipArea() {
  // Consecutive skips are bounded by the number of areas, so broken content cannot spin here.
  const ParkourAreaManager* areas = ParkourAreaManager::Ins();
  const int limit = areas ? areas->TotalArea() : 0;
  // StartNewArea and SkipArea call each other until an area yields a target or this limit is
  // passed: with 3 areas, the fourth skip in a row makes the bot leave.
  if (++areasSkipped_ > limit) {
    LogOnce::Error("ParkourBot: no runnable area from stage " + std::to_string(Profile.Stage()) +
                   " after skipping " + std::to_string(limit) + " areas; bots leave there");
    Disconnect();
    return;
  }
  Profile.SetStage(Profile.Stage() + 1);
  StartNewArea(true);
}

void ParkourBot::ReportRoute(const std::string& problem) const {
  const ParkourArea* area = CurrentArea.Get();
  LogOnce::Error("ParkourArea \"" + (area ? area->sceneObject().name() : std::string("?")) + "\" at stage " +
                 std::to_string(Profile.Stage()) + ": " + problem + "; bots skip the stage");
}

void ParkourBot::CompleteTarget() {
  AreaPointGroup* current = CurrentPointGroup.Get();
  const ParkourArea* nextArea = NextArea.Get();
  // Arriving at the next area's entry finishes the current stage. This test comes before HasNext
  // because that entry can have successors of its own, which belong to the next stage.
  if (current && nextArea && current == nextArea->FirstPointGroup.Get()) {
    Profile.SetStage(Profile.Stage() + 1);
    StartNewArea(false);
  } else if (current && current->HasNext()) {
    SetUpNextGroup();
    if (KodoExtension::RandomExtension::Bool(Configs.RestRatio)) stateMachine_->ChangeState<RestState>();
  } else if (Profile.Stage() < CurrentAreaIndex.End) {
    // The area's last group is reached: the bot now heads for the next stage's entry, and the
    // stage number rises only on arrival there.
    SetUpNextGroup();
  } else {
    Disconnect();
  }
  OnCompleteTarget();
}

const ParkourBotConfigs& ParkourBot::PickConfig(const std::vector<ParkourBotConfigs>& list, int index,
                                                const char* listName) {
  static const ParkourBotConfigs kDefault{};
  if (list.empty()) {
    LogOnce::Error("ParkourBot \"" + PoolName() + "\": " + listName +
                   " is empty; a default difficulty is used");
    return kDefault;
  }
  // A bot further away than the list covers gets the last level: with 3 entries, index 5 gives
  // entry 2.
  return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

void ParkourBot::UpdateConfigs() {
  if (isTesting) {
    Configs = testConfig;
  } else {
    int playerStage = Profile.Stage();
    if (const ParkourBotManager* manager = ParkourBotManager::Ins()) {
      if (const ProfileData* player = manager->playerProfile()) playerStage = player->Stage();
    }
    // Three stages behind gives d = -3 and LowerConfigs index 2; level with the player gives d = 0
    // and HigherConfigs index 0. Without a player profile d is 0 too, since playerStage keeps the
    // bot's own stage.
    const int d = Profile.Stage() - playerStage;
    Configs = d >= 0 ? PickConfig(HigherConfigs, d, "HigherConfigs")
                     : PickConfig(LowerConfigs, -d - 1, "LowerConfigs");
  }
  if (AgentController* legs = controller.Get()) legs->SetSpeed(Configs.MoveSpeed);
}

void ParkourBot::SetPriority(int priority) {
  if (AgentController* legs = controller.Get()) legs->SetPriority(priority);
}

void ParkourBot::GetNewName() {
  const ParkourBotManager* manager = ParkourBotManager::Ins();
  const NameDatas* names = manager ? manager->nameDatas.Get() : nullptr;
  if (names && !names->Names.empty()) {
    // The upper bound is exclusive, so the size itself is not drawn. Names are drawn
    // independently, and two bots can carry the same one.
    Profile.Name = names->Names[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(names->Names.size())))];
  } else {
    const std::string path = manager ? manager->nameDatas.path() : std::string();
    LogOnce::Error(path.empty()
                       ? std::string("ParkourBotManager: NameDatas is not set; bots get fallback names")
                       : "ParkourBotManager: NameDatas \"" + path +
                             "\" is missing or has no Names; bots get fallback names");
    Profile.Name = "Player" + std::to_string(engine::Random::Range(1000, 10000));
  }
  // Copied into the plate's own storage, which has room for every name.
  if (KodoExtension::UI::NamePlateFP* plate = nameText.Get()) plate->SetText(Profile.Name);
}

void ParkourBot::PlaySmokeEffect() {
  const KodoExtension::RecyclableObject* effect = smokeEffect.Get();
  if (!effect) return;
  KodoExtension::PoolObjects::Ins()->Spawn(effect, transform().position() + Vector3{0, kSmokeHeight, 0});
}

bool ParkourBot::IsReachTarget(Vector3 point) const {
  return Vector3::Distance(transform().position(), point) < reachTargetRange;
}

// Null also stands for a bot that has no group. The result list is a member, so its storage is
// kept between calls.
BotSuicidePoint* ParkourBot::GetSuicidePoint() {
  const AreaPointGroup* group = CurrentPointGroup.Get();
  if (!group) return nullptr;
  group->GetValidSuicidePoints(transform().position(), MoveDirection(), minFrontDistance,
                               validSuicidePoints_);
  if (validSuicidePoints_.empty()) return nullptr;
  return validSuicidePoints_[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(validSuicidePoints_.size())))];
}

void ParkourBot::ResetDelayer() {
  checkRestDelay.ResetNextTime();
  checkDieDelay.ResetNextTime();
}

void ParkourBot::FrameTick() {
  stateMachine_->FrameUpdate();
  Calculation();
  // Holding T and pressing 1 forces a suicide run for testing, provided a suitable point lies
  // ahead.
  if (engine::Keyboard::present() && engine::Keyboard::GetKey(engine::Key::T) &&
      engine::Keyboard::GetKeyDown(engine::Key::Alpha1)) {
    DebugSuicide();
  }
}

void ParkourBot::DebugSuicide() {
  if (BotSuicidePoint* point = GetSuicidePoint()) {
    suicidePoint = point;
    stateMachine_->ChangeState<SuicideState>();
  }
}

void ParkourBot::PhysicsTick() { stateMachine_->CurrentState()->PhysicsUpdate(); }

void ParkourBot::Disconnect() {
  if (leaving_) return;
  // Set here and not in the routine, so that two causes, such as the end of the range and the last
  // death, start only one departure.
  leaving_ = true;
  StartRoutine(IEDisconnect());
}

engine::Routine ParkourBot::IEDisconnect() {
  // The move logic stops steering; the agent runs out its current destination.
  IsConnected = false;
  co_await engine::WaitSeconds(timeWaitDisconnect);
  FinishLeaving();
}

void ParkourBot::LogArrival(const char* what) const {
  // Formatted on the stack: bots join and leave all race long, and a built line would allocate.
  char line[256];
  const int n =
      std::snprintf(line, sizeof line, "%s%s at stage %d", what, Profile.Name.c_str(), Profile.Stage());
  // snprintf returns the length the full line would have had, or a negative value on failure: a
  // 300-character line gives 300, cut to the 255 characters the buffer holds, and a failure logs
  // an empty line.
  engine::Log::Info(std::string_view(line, static_cast<std::size_t>(std::clamp(n, 0, 255))));
}

void ParkourBot::FinishLeaving() {
  LogArrival("bot left: ");
  // Parking keeps the world placement: the puff shows where the bot stood.
  Recycle();
  if (OnDisconnect) {
    // Called through a copy, so the handler may replace or clear OnDisconnect without destroying
    // the function that is running.
    auto callback = OnDisconnect;
    callback(*this);
  }
  PlaySmokeEffect();
}

void ParkourBot::OnRecycled() {
  IsSuiciding = false;
  IsConnected = false;
  StopOffMeshLink();
  if (AgentController* legs = controller.Get()) legs->Active(false);
}

void ParkourBot::StopOffMeshLink() {
  if (AgentController* legs = controller.Get()) legs->StopJump();
}

void ParkourBot::Die() {
  isAlive = false;
  ++dieCount;
  if (AgentController* legs = controller.Get()) legs->StopMove();
}

void ParkourBot::SetAlive() {
  isAlive = true;
  if (AgentController* legs = controller.Get()) legs->Active(true);
}

void ParkourBot::Revive() {
  // The agent has to be on again before StartNewArea can place and steer the bot. The first puff
  // marks where it died; the second comes after the move to the entry.
  SetAlive();
  PlaySmokeEffect();
  StartNewArea(true);
  ResetDelayer();
  PlaySmokeEffect();
  // Checked after the respawn: with maxDie 3, the third death still brings the bot back to the
  // entry, and it leaves from there.
  if (dieCount >= maxDie) Disconnect();
}

}  // namespace NPBot
