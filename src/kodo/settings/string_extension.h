#pragma once
// Padding and repetition of text. Lengths count characters (UTF-8 code points), not bytes.
#include <string>
#include <string_view>

namespace KodoExtension {

class StringExtension {
 public:
  /// `str` repeated `loop` times; empty for 0 or less.
  static std::string Loop(std::string_view str, int loop);
  /// `fill` repeated (maxLength - length of str) times, then `str`. A longer fill can overshoot maxLength;
  /// a str already at maxLength or longer comes back unchanged.
  static std::string FillBefore(std::string_view str, std::string_view fill, int maxLength);
  /// Like FillBefore with the fill after `str`.
  static std::string FillAfter(std::string_view str, std::string_view fill, int maxLength);
  /// Number of UTF-8 code points (continuation bytes are not counted).
  static int Length(std::string_view str);
};

}  // namespace KodoExtension
