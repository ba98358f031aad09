#pragma once
// One start pattern of the bot manager: where a new bot starts relative to the player and how far it
// runs.
#include "engine/assets/type_registry.h"

namespace NPBot {

struct BotStartConfig {
  /// Stages from the player's stage to the bot's first one; negative is behind.
  int StageOffset = 0;
  /// How many stages the bot runs.
  int TotalStage = 0;
  /// First stage counted from the world's first stage, used while the player is at the world's start.
  int MinStage = 0;

  static void Reflect(engine::TypeBuilder<BotStartConfig>& t) {
    t.Field("StageOffset", &BotStartConfig::StageOffset)
        .Field("TotalStage", &BotStartConfig::TotalStage)
        .Field("MinStage", &BotStartConfig::MinStage);
  }
};

}  // namespace NPBot
