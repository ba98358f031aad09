#pragma once
// Registers every component class of the utility library with the type registry, under its class
// name, so templates can name them and copies keep their fields. The app calls it once before it
// loads anything; calling it again is harmless. It also hands the host the start-up hook
// (GameExtensions::OnGameStart), which runs once after the first scene load.
namespace KodoExtension {

void Install();

}  // namespace KodoExtension
