/*
 * Draws one random rest length on entry and returns to MoveState once game time has passed it.
 */
#include "npbot/bot/states/rest_state.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/bot/states/move_state.h"

namespace NPBot {

void RestState::Enter() {
  entryTime_ = engine::Time::time();
  const ParkourBot* bot = Owner();
  // Without an owner the rest ends once the clock moves on.
  restLength_ = bot ? engine::Random::Range(bot->minTimeRest, bot->maxTimeRest) : 0.0f;
}

void RestState::HandleLogic() {
  if (engine::Time::time() > entryTime_ + restLength_) stateMachine()->ChangeState<MoveState>();
}

}  // namespace NPBot
