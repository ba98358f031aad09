#pragma once
// The screens that the layers below ask for by event: the world loading bar, the stage-clear screen
// (or the gift popup of a vehicle a clear unlocked), the gift popup of the booster manager and the
// restart confirmation. Subscribed once per process; calling again does nothing.
#include <string>
#include <vector>

void InstallScreenRequests();

/// The screens a ride may open (those above, the death screen, the play screen and the coin bar), in
/// the order they are first needed: the start sequence prepares them while the first world loads.
std::vector<std::string> ScreensOfPlay();
