/*
 * Converts configuration text to a bool, a 64-bit integer or a double, giving nullopt when the
 * text does not fit. AsBool compares it with two word lists, while AsLong and AsDouble share
 * Parse, which drops one leading plus and lets from_chars read the rest.
 */
#include "api/remote_config/config_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace API::RemoteConfig {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// from_chars takes neither '+' nor spaces; a single leading '+' is allowed here, "+-1" is not.
std::string_view NumberText(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return {};
  }
  return text;
}

// The whole text must be consumed: "+12" gives 12, but "12abc" stops at the "a" and gives nullopt,
// as does a number out of range for N.
template <class N>
std::optional<N> Parse(std::string_view text) {
  text = NumberText(text);
  if (text.empty()) return std::nullopt;
  N value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<bool> ConfigValue::AsBool() const {
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
  // Empty text counts as false, so an unknown key converts to a bool but not to a number.
  static constexpr std::array<std::string_view, 7> kFalse = {"0", "false", "f", "no", "n", "off", ""};
  for (std::string_view t : kTrue) {
    if (EqualsNoCase(text_, t)) return true;
  }
  for (std::string_view f : kFalse) {
    if (EqualsNoCase(text_, f)) return false;
  }
  return std::nullopt;
}

// "1.0" and "1e3" fail here, because integer parsing stops at the "." or "e".
std::optional<std::int64_t> ConfigValue::AsLong() const { return Parse<std::int64_t>(text_); }

std::optional<double> ConfigValue::AsDouble() const {
  const std::optional<double> d = Parse<double>(text_);
  if (d && !std::isfinite(*d)) return std::nullopt;  // "inf", "nan"
  return d;
}

}  // namespace API::RemoteConfig
