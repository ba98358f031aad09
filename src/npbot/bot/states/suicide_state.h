#pragma once
// Walks to the chosen suicide point; within 2 m of it the run of the point's kind starts, and when the
// run ends the bot dies.
#include "kodo/state/base_state.h"

namespace NPBot {

class ParkourBot;

class SuicideState : public KodoExtension::BaseState<ParkourBot> {
 public:
  /// Distance to the point at which the run starts, metres (inclusive).
  static constexpr float kStartDistance = 2.0f;

  void HandleLogic() override;

 private:
  void FinishSuicide();
};

}  // namespace NPBot
