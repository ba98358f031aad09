/*
 * Converts colours to text and back. Writing produces one fixed form, "#RRGGBBAA", while reading
 * also takes shorter codes and names. ParseColor does the reading: text with a leading '#' goes to
 * ParseHex, and other text is looked up in the name table. ToColor only adds a fallback to that
 * result, and SameHexaCode compares what ToHexaCode writes.
 */
#include "kodo/settings/color_extension.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace KodoExtension {
namespace {

struct NamedColor {
  std::string_view name;
  unsigned rgb;
};

// The HTML colour names, with their HTML values.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float Channel(int byte) { return static_cast<float>(byte) / 255.0f; }

// NaN is tested first because clamping does not remove it and rounding it to an integer gives no
// defined value. Infinities clamp to 0 or 255. A channel of 0.5 becomes 127.5, which lround takes
// to 128, written as "80".
int ToByte(float channel) {
  if (std::isnan(channel)) return 0;
  return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Comparing sizes first keeps std::equal from reading past the end of b. The unsigned char casts
// matter because std::tolower is undefined for negative values other than EOF.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Needs at most 8 characters, because d has eight slots and is filled before the length is judged;
// ParseColor checks this. No digits, or 5 or 7 of them, end in the default case.
std::optional<engine::Color> ParseHex(std::string_view digits) {
  std::array<int, 8> d{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    d[i] = HexDigit(digits[i]);
    if (d[i] < 0) return std::nullopt;
  }
  switch (digits.size()) {
    // One digit per channel stands for that digit twice (F is FF).
    case 3:
      // Multiplying by 17 is the same as d * 16 + d, so 8 becomes 136, or 0x88.
      return engine::Color(Channel(d[0] * 17), Channel(d[1] * 17), Channel(d[2] * 17), 1.0f);
    case 4:
      return engine::Color(Channel(d[0] * 17), Channel(d[1] * 17), Channel(d[2] * 17), Channel(d[3] * 17));
    case 6:
      return engine::Color(Channel(d[0] * 16 + d[1]), Channel(d[2] * 16 + d[3]), Channel(d[4] * 16 + d[5]),
                           1.0f);
    case 8:
      return engine::Color(Channel(d[0] * 16 + d[1]), Channel(d[2] * 16 + d[3]), Channel(d[4] * 16 + d[5]),
                           Channel(d[6] * 16 + d[7]));
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string ColorExtension::ToHexaCode(const engine::Color& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (const float channel : {color.r, color.g, color.b, color.a}) {
    const int byte = ToByte(channel);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

std::optional<engine::Color> ColorExtension::ParseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
    if (text.size() > 8) return std::nullopt;
    return ParseHex(text);
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(text, named.name)) {
      // The shifts 16, 8 and 0 pick out red, green and blue: orange, 0xFFA500, gives 255, 165 and
      // 0.
      const auto byte = [&](int shift) { return Channel(static_cast<int>((named.rgb >> shift) & 0xFF)); };
      return engine::Color(byte(16), byte(8), byte(0), 1.0f);
    }
  }
  return std::nullopt;
}

engine::Color ColorExtension::ToColor(std::string_view hexaCode, const engine::Color& defaultValue) {
  return ParseColor(hexaCode).value_or(defaultValue);
}

// Equality is judged after rounding: 0.5 and 0.501 both become 128 and match, while 0.499 becomes
// 127 and does not.
bool ColorExtension::SameHexaCode(const engine::Color& color1, const engine::Color& color2) {
  return ToHexaCode(color1) == ToHexaCode(color2);
}

}  // namespace KodoExtension
