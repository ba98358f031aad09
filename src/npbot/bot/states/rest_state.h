#pragma once
// A pause: the bot finishes its way to the point it was heading for and waits there for a random
// time, asking for nothing new.
#include "kodo/state/base_state.h"

namespace NPBot {

class ParkourBot;

class RestState : public KodoExtension::BaseState<ParkourBot> {
 public:
  void Enter() override;
  void HandleLogic() override;

  double entryTime() const { return entryTime_; }
  float restLength() const { return restLength_; }

 private:
  double entryTime_ = 0;
  float restLength_ = 0;
};

}  // namespace NPBot
