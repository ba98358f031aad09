#pragma once
// The screens that the layers below ask for by event: the world loading bar, the stage-clear screen
// (or the gift popup of a vehicle a clear unlocked), the gift popup of the booster manager and the
// restart confirmation. Subscribed once per process; calling again does nothing.
void InstallScreenRequests();
