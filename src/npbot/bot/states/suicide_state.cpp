#include "npbot/bot/states/suicide_state.h"

#include "npbot/bot/parkour_bot.h"
#include "npbot/bot/states/die_state.h"
#include "npbot/bot/states/move_state.h"

namespace NPBot {

void SuicideState::HandleLogic() {
  ParkourBot* bot = Owner();
  if (!bot || bot->IsSuiciding) return;
  BotSuicidePoint* point = bot->suicidePoint.Get();
  AgentController* controller = bot->controller.Get();
  if (!point || !controller) {
    // The point went with its stage: carry on running.
    stateMachine()->ChangeState<MoveState>();
    return;
  }
  const engine::Vector3 target = point->transform().position();
  controller->SetDestination(target);
  if (engine::Vector3::Distance(bot->transform().position(), target) > kStartDistance) return;
  auto finish = [this] { FinishSuicide(); };
  if (point->SuicideType == SuicideType::Crash) {
    bot->CrashSuicide(finish, point->CrashDistance);
  } else {
    bot->FallSuicide(finish);
  }
}

void SuicideState::FinishSuicide() {
  ParkourBot* bot = Owner();
  if (!bot) return;
  bot->Die();
  bot->suicidePoint = nullptr;
  stateMachine()->ChangeState<DieState>();
}

}  // namespace NPBot
