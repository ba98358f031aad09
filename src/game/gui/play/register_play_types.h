#pragma once
// The play screen's HUD components, for its templates.
void RegisterPlayTypes();
