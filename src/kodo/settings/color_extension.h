#pragma once
// Colours as text: "#RRGGBBAA" for storage, and HTML-style codes and names when reading.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace KodoExtension {

class ColorExtension {
 public:
  /// "#" + RRGGBBAA in upper case, each channel clamped to [0, 1] and rounded to 8 bits (NaN as 0).
  static std::string ToHexaCode(const engine::Color& color);
  /// "#" + 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA; alpha 1 when absent) or an HTML colour
  /// name such as "red" or "navy" (any case). `defaultValue` when the text is none of these.
  static engine::Color ToColor(std::string_view hexaCode, const engine::Color& defaultValue);
  /// Like ToColor, with nullopt for text that is not a colour.
  static std::optional<engine::Color> ParseColor(std::string_view text);
  /// True when both colours have the same hex code, i.e. they differ only below 8-bit resolution.
  static bool SameHexaCode(const engine::Color& color1, const engine::Color& color2);
};

}  // namespace KodoExtension
