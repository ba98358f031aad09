#pragma once
// UTF-8 helpers: decoding, validity, code point counts and cuts that never split a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// The next code point of `s` at `i` (advanced past it); a broken byte gives U+FFFD and advances by one.
char32_t Decode(std::string_view s, std::size_t& i);
bool IsValid(std::string_view s);
/// Broken byte sequences replaced by U+FFFD.
std::string Repair(std::string_view s);
/// Code points of valid text (a broken byte counts as one).
std::size_t CodePointCount(std::string_view s);
/// The first `count` code points.
std::string_view Prefix(std::string_view s, std::size_t count);
/// Removes the last code point; false when `s` was empty.
bool PopBack(std::string& s);

}  // namespace engine::ui::utf8
