#pragma once
// Registers every data asset class of the game's records and catalogues under its class name, so
// asset files can name them. Call once before loading any; calling again is harmless.
void RegisterGameDataTypes();
