#include "game/level/triggers/restart_trigger_s.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

void RestartTriggerS::OnPlayerEnter(PlayerS&) {
  engine::Log::Warning("RestartTriggerS \"" + sceneObject().name() +
                       "\": the restart screen RestartGameGUIS does not exist yet; no restart offered");
}
