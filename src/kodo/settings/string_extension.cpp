/*
 * Repeats and pads text, with both fill methods built on Loop and Length.
 */
#include "kodo/settings/string_extension.h"

#include <limits>

namespace KodoExtension {

std::string StringExtension::Loop(std::string_view str, int loop) {
  std::string out;
  // Must precede the cast below, which would turn a negative count into a huge size.
  if (loop <= 0 || str.empty()) return out;
  out.reserve(str.size() * static_cast<std::size_t>(loop));
  for (int i = 0; i < loop; ++i) out += str;
  return out;
}

int StringExtension::Length(std::string_view str) {
  long long count = 0;
  for (const char c : str) {
    // Continuation bytes have the form 10xxxxxx, so a two-byte character counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

// Padding "7" with "0" to 2 gives "07"; a negative difference makes Loop return nothing.
std::string StringExtension::FillBefore(std::string_view str, std::string_view fill, int maxLength) {
  std::string out = Loop(fill, maxLength - Length(str));
  out += str;
  return out;
}

std::string StringExtension::FillAfter(std::string_view str, std::string_view fill, int maxLength) {
  std::string out(str);
  out += Loop(fill, maxLength - Length(str));
  return out;
}

}  // namespace KodoExtension
