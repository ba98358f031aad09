#include "npbot/bot/states/suicide_state.h"

#include <algorithm>
#include <limits>

#include "npbot/bot/parkour_bot.h"
#include "npbot/bot/states/die_state.h"
#include "npbot/bot/states/move_state.h"

namespace NPBot {

void SuicideState::Enter() {
  closest_ = std::numeric_limits<float>::infinity();
  stalled_ = 0;
}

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
  const float distance = engine::Vector3::Distance(bot->transform().position(), target);
  if (distance > kStartDistance) {
    // A link jump on the way is progress too: it may end closer.
    if (controller->isDoingOffMeshLink() || distance < closest_ - 0.1f) {
      closest_ = std::min(closest_, distance);
      stalled_ = 0;
    } else if (++stalled_ >= kStallChecks) {
      bot->suicidePoint = nullptr;
      // A fresh delay before the next try, so the bot runs on past the point instead of turning back.
      bot->checkDieDelay.ResetNextTime();
      stateMachine()->ChangeState<MoveState>();
    }
    return;
  }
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
