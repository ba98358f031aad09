#pragma once
// A place where a bot running toward a group may throw its run away: fall off the course, or crash
// into what lies ahead.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace NPBot {

enum class SuicideType { Fall = 0, Crash = 1 };

class BotSuicidePoint : public engine::Component {
 public:
  // Named like its type, as the content names the field.
  NPBot::SuicideType SuicideType = NPBot::SuicideType::Fall;
  /// How far a crashing bot runs on straight ahead before it counts as dead, metres.
  float CrashDistance = 0.5f;

  static void Reflect(engine::TypeBuilder<BotSuicidePoint>& t) {
    t.Field("SuicideType", &BotSuicidePoint::SuicideType)
        .Field("CrashDistance", &BotSuicidePoint::CrashDistance);
  }
};

}  // namespace NPBot

template <>
struct engine::EnumNames<NPBot::SuicideType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<NPBot::SuicideType, const char*>, 2> kValues{{
      {NPBot::SuicideType::Fall, "Fall"},
      {NPBot::SuicideType::Crash, "Crash"},
  }};
};
