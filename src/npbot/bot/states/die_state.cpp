/*
 * Stamps the game time on entry and polls it on each logic update, reviving the bot before
 * MoveState takes over.
 */
#include "npbot/bot/states/die_state.h"

#include "engine/core/time.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/bot/states/move_state.h"

namespace NPBot {

void DieState::Enter() { entryTime_ = engine::Time::time(); }

void DieState::HandleLogic() {
  ParkourBot* bot = Owner();
  if (!bot || engine::Time::time() <= entryTime_ + bot->timeRevive) return;
  bot->Revive();
  stateMachine()->ChangeState<MoveState>();
}

}  // namespace NPBot
