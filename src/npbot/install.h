#pragma once
// Registers the opponents' components and data assets with the type registry under their class names,
// so stage and bot templates can name them. Game::Install calls it; calling it again is harmless.
// ParkourBot is abstract and not registered: concrete bots list its fields through ParkourBot::Reflect.
namespace NPBot {

void Install();

}  // namespace NPBot
