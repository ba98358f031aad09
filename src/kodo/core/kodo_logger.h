#pragma once
// Coloured lines on the platform log: "<color=#RRGGBB>" + content + "</color>" (alpha is not written).
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace KodoExtension {

class KodoLogger {
 public:
  static void Log(std::string_view content, engine::Color color);
  /// Upper-case "RRGGBB"; channels are clamped to [0, 1] and rounded to 0..255.
  static std::string ToHexRGB(engine::Color color);
};

}  // namespace KodoExtension
