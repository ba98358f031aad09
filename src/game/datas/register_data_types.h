#pragma once
// Registers every data asset class of the game's records and catalogues under its class name, so
// asset files can name them (the booster kinds, defined above the rider, register with
// RegisterBoosterTypes). Call once before loading any; calling again is harmless.
void RegisterGameDataTypes();
