#pragma once
// Running the route: now and then decides to throw the run away or to rest, renews the destination and
// completes reached targets. Decisions wait while a link is being crossed.
#include "kodo/state/base_state.h"
#include "npbot/area/bot_suicide_point.h"

namespace NPBot {

class ParkourBot;

class MoveState : public KodoExtension::BaseState<ParkourBot> {
 public:
  void HandleLogic() override;

  /// The suicide point found by the last decision (null when none lay ahead).
  BotSuicidePoint* lastSuicidePoint() const { return lastSuicidePoint_.Get(); }

 private:
  engine::Ref<BotSuicidePoint> lastSuicidePoint_;
};

}  // namespace NPBot
