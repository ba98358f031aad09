/*
 * Decodes, checks and cuts UTF-8 through one strict test, Sequence, which reports a length or 0
 * for broken input. Decoding, repairing, counting and prefix cuts all step over a broken byte
 * singly, so they agree on where characters begin even in damaged text.
 */
#include "engine/ui/utf8.h"

namespace engine::ui::utf8 {
namespace {

// Length of the valid sequence starting at s[i] with its code point, or 0 when it is broken.
std::size_t Sequence(std::string_view s, std::size_t i, char32_t& out) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t len;
  char32_t cp;
  if (b < 0x80) {
    out = b;
    return 1;
  }
  // The lead byte's high bits give the length and its low bits start the value: E2 82 AC runs
  // through 0x2 and 0x82 to 0x20AC.
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

std::size_t SequenceLength(std::string_view s, std::size_t i) {
  char32_t unused;
  return Sequence(s, i, unused);
}

}  // namespace

// i must be below s.size(), as the lead byte is read unchecked.
char32_t Decode(std::string_view s, std::size_t& i) {
  char32_t cp = 0;
  const std::size_t n = Sequence(s, i, cp);
  if (!n) {
    ++i;
    return kReplacement;
  }
  i += n;
  return cp;
}

bool IsValid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = SequenceLength(s, i);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::string Repair(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = SequenceLength(s, i);
    if (n) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return out;
}

std::size_t CodePointCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const std::size_t n = SequenceLength(s, i);
    i += n ? n : 1;
  }
  return count;
}

std::string_view Prefix(std::string_view s, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < count && i < s.size(); ++k) {
    const std::size_t n = SequenceLength(s, i);
    i += n ? n : 1;
  }
  return s.substr(0, i);
}

bool PopBack(std::string& s) {
  if (s.empty()) return false;
  std::size_t i = s.size() - 1;
  // Step back over continuation bytes, at most three.
  for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k) --i;
  // The sequence found must reach exactly to the end; otherwise only the last byte goes. For 41 80
  // the step back finds 41 with length 1, not 2, so just the 80 is removed.
  if (SequenceLength(s, i) != s.size() - i) i = s.size() - 1;
  s.erase(i);
  return true;
}

}  // namespace engine::ui::utf8
