#pragma once
// The public face of a race participant, the player or a bot: the name shown and the global stage
// index reached (the 0-based position of the stage over all worlds' stage lists). The rank board sorts
// participants by stage, and those on the same stage by who got there first.
#include <string>

namespace NPBot {

class ProfileData {
 public:
  /// Empty: name "", stage 0, not the player, stamped now.
  ProfileData();
  ProfileData(std::string name, int stage, bool isPlayer);

  std::string Name;
  bool IsPlayer = false;

  int Stage() const { return stage; }
  /// Also stamps LastTimeUpdate with the current game time.
  void SetStage(int value);
  /// Game time (seconds, scaled) of the last stage change, or of the construction.
  float LastTimeUpdate() const { return lastTimeUpdate_; }

  int stage = 0;

 private:
  float lastTimeUpdate_ = 0;
};

}  // namespace NPBot
