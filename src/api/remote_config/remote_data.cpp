/*
 * Turns a remote value into service text and arbitrary text into something fit for one log line,
 * with no state kept between calls.
 */
#include "api/remote_config/remote_data.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace API::RemoteConfig {

std::string_view RemoteTypeName(RemoteType type) {
  switch (type) {
    case RemoteType::Bool:
      return "bool";
    case RemoteType::Int:
      return "int";
    case RemoteType::Float:
      return "float";
    case RemoteType::String:
      return "string";
  }
  return "unknown";
}

std::string ToText(const RemoteData& data) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      char buffer[32];
      // The general to_string keeps six decimals, so 1e-7f would become "0.000000"; to_chars gives
      // "1e-07", which reads back unchanged.
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
      return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::to_string(f);
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, data);
}

std::string LogText(std::string_view text, std::size_t max) {
  std::size_t end = std::min(text.size(), max);
  if (end < text.size()) {
    // Reading text[end] is valid only because end is below the size here. With max 1, a two-byte
    // character at the start backs end up to 0, leaving just "...".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;  // not inside a character
  }
  std::string out;
  out.reserve(end + 3);
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up pass through, so UTF-8 survives.
    out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  if (end < text.size()) out += "...";
  return out;
}

}  // namespace API::RemoteConfig
