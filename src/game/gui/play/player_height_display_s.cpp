#include "game/gui/play/player_height_display_s.h"

#include <cmath>

std::string PlayerHeightDisplayS::Format(float metres) {
  // Clamped in double first: converting an out-of-range float to int is undefined.
  double whole = std::isnan(metres) ? 0.0 : std::trunc(static_cast<double>(metres));
  whole = std::fmax(-2147483648.0, std::fmin(2147483647.0, whole));
  return std::to_string(static_cast<int>(whole)) + "m";
}

void PlayerHeightDisplayS::UpdateHeight(float value) {
  if (engine::ui::Text* text = heightText.Get()) text->SetText(Format(value));
}
