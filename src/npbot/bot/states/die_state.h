#pragma once
// Lying dead for timeRevive seconds of game time, then revival and back to running.
#include "kodo/state/base_state.h"

namespace NPBot {

class ParkourBot;

class DieState : public KodoExtension::BaseState<ParkourBot> {
 public:
  void Enter() override;
  void HandleLogic() override;

  double entryTime() const { return entryTime_; }

 private:
  double entryTime_ = 0;
};

}  // namespace NPBot
