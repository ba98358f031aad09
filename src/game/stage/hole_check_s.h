#pragma once
// Marks a hole: a rider falling in is reported ("fall_into_hole"); the level below does the rest.
#include "api/analytics/firebase_logger.h"
#include "engine/assets/type_registry.h"
#include "game/level/triggers/player_trigger_s.h"

class HoleCheckS : public PlayerTriggerS {
 public:
  void OnPlayerEnter(PlayerS&) override { API::LogEvent::FirebaseLogger::LogEvent("fall_into_hole"); }

  static void Reflect(engine::TypeBuilder<HoleCheckS>&) {}
};
