#pragma once
// One difficulty level of a bot.
#include "engine/assets/type_registry.h"

namespace NPBot {

struct ParkourBotConfigs {
  /// Probability (0 … 1) that a due suicide decision is taken.
  float DieRatio = 0;
  /// Probability (0 … 1) that a due rest decision is taken.
  float RestRatio = 0;
  /// Base speed of the agent, m/s.
  float MoveSpeed = 20;

  static void Reflect(engine::TypeBuilder<ParkourBotConfigs>& t) {
    t.Field("DieRatio", &ParkourBotConfigs::DieRatio)
        .Field("RestRatio", &ParkourBotConfigs::RestRatio)
        .Field("MoveSpeed", &ParkourBotConfigs::MoveSpeed);
  }
};

}  // namespace NPBot
