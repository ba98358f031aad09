/*
 * Passes a trigger entry to the boost of the entering object's AgentController, if it has one.
 */
#include "npbot/bot/bot_boost_speed.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "npbot/bot/agent_controller.h"

namespace NPBot {

void BotBoostSpeed::OnTriggerEnter(engine::Collider& other) {
  if (auto* controller = other.sceneObject().GetComponent<AgentController>()) controller->Boost();
}

}  // namespace NPBot
