#pragma once
// Registers every component class of the utility library with the type registry, under its class
// name, so templates can name them and copies keep their fields. The app calls it once before it
// loads anything; calling it again is harmless. After the scene has loaded, the app runs
// GameExtensions::OnGameStart().
namespace KodoExtension {

void Install();

}  // namespace KodoExtension
