#pragma once
// Walks to the chosen suicide point; within 2 m of it the run of the point's kind starts, and when the
// run ends the bot dies. A point the bot can no longer reach (it jumped a link past it on the way, or
// the point lies off the mesh) is given up after a while and the bot runs on: a bot never waits for ever.
#include "kodo/state/base_state.h"

namespace NPBot {

class ParkourBot;

class SuicideState : public KodoExtension::BaseState<ParkourBot> {
 public:
  /// Distance to the point at which the run starts, metres (inclusive).
  static constexpr float kStartDistance = 2.0f;

  /// Logic updates without getting closer after which the run is given up (about 1.3 s).
  static constexpr int kStallChecks = 5;

  void Enter() override;
  void HandleLogic() override;

 private:
  void FinishSuicide();
  float closest_ = 0;
  int stalled_ = 0;
};

}  // namespace NPBot
