#pragma once
// Registers the interactive grounds with the type registry.
namespace Game {
void RegisterGroundTypes();
}
