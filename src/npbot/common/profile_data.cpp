/*
 * Stamps the game time at construction and at each SetStage, which gives the ranking its tie-break
 * between equal stages.
 */
#include "npbot/common/profile_data.h"

#include "engine/core/time.h"

namespace NPBot {

ProfileData::ProfileData() : lastTimeUpdate_(static_cast<float>(engine::Time::time())) {}

ProfileData::ProfileData(std::string name, int stage_, bool isPlayer)
    : Name(std::move(name)),
      IsPlayer(isPlayer),
      stage(stage_),
      lastTimeUpdate_(static_cast<float>(engine::Time::time())) {}

// Setting the same stage again also renews the stamp.
void ProfileData::SetStage(int value) {
  stage = value;
  lastTimeUpdate_ = static_cast<float>(engine::Time::time());
}

}  // namespace NPBot
