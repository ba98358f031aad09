#pragma once
// Registers the level triggers and force zones with the type registry.
namespace Game {
void RegisterTriggerTypes();
}
