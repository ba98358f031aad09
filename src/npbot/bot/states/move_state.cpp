/*
 * Each logic update either hands the bot over to SuicideState or RestState, or steers it at its
 * current target and completes that target once reached.
 */
#include "npbot/bot/states/move_state.h"

#include "kodo/collections/random_extension.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/bot/states/rest_state.h"
#include "npbot/bot/states/suicide_state.h"

namespace NPBot {

using KodoExtension::RandomExtension;

void MoveState::HandleLogic() {
  ParkourBot* bot = Owner();
  if (!bot || !bot->IsConnected) return;
  AgentController* controller = bot->controller.Get();
  if (!controller) return;
  if (!controller->isDoingOffMeshLink()) {
    BotSuicidePoint* point = bot->GetSuicidePoint();
    lastSuicidePoint_ = point;
    // The die timer is consulted only when a point exists, the draw only when the timer fired.
    if (point && bot->checkDieDelay.Call() && RandomExtension::Bool(bot->Configs.DieRatio)) {
      // SuicideState reads the point from the bot, so it is stored before the state changes.
      bot->suicidePoint = point;
      stateMachine()->ChangeState<SuicideState>();
      return;
    }
    // Reached also when a suicide point exists but its timer or draw said no, so one update can
    // make both draws.
    if (bot->checkRestDelay.Call() && RandomExtension::Bool(bot->Configs.RestRatio)) {
      stateMachine()->ChangeState<RestState>();
      return;
    }
  }
  engine::Transform* target = bot->moveTarget.Get();
  if (!target) return;
  const engine::Vector3 position = target->position();
  controller->SetDestination(position);
  if (bot->IsReachTarget(position)) bot->CompleteTarget();
}

}  // namespace NPBot
