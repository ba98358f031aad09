#pragma once
// Registers the game's classes (and those of the layers below) with the type registry, so the
// scene and the templates can name them. The app calls it once before it loads anything.
namespace Game {

void Install();

}  // namespace Game
