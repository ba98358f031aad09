#include "kodo/settings/name_filter.h"

#include <vector>

#include "engine/ui/utf8.h"

namespace KodoExtension {

namespace {

// Far beyond any real name; what a hand-edited store holds past it is not looked at.
constexpr std::size_t kMaxInputBytes = 4096;

bool Dropped(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0, DEL, C1
  if (c == 0x2028 || c == 0x2029) return true;            // line and paragraph separators
  if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
      (c >= 0x2066 && c <= 0x2069))
    return true;  // bidirectional marks, embeddings, overrides and isolates
  if (c == 0x00AD || c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
      (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200D) || (c >= 0x2060 && c <= 0x2065) ||
      (c >= 0x206A && c <= 0x206F) || c == 0x3164 || c == 0xFEFF || c == 0xFFA0 ||
      (c >= 0xFFF9 && c <= 0xFFFD))
    return true;  // invisible: soft hyphen, fillers, zero-width characters, invisible operators, BOM, ...
  if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0xE0000 && c <= 0xE007F))
    return true;  // variation selectors and tag characters
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return true;  // noncharacters
  return false;
}

bool IsSpace(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Takes out every "<...>" with something between the brackets, also those that only form once an inner
// one is gone ("<<b>color=red>"): the open '<' marks wait on a stack until a '>' closes the latest.
std::u32string WithoutMarkup(const std::u32string& text) {
  std::u32string out;
  out.reserve(text.size());
  std::vector<std::size_t> open;
  for (char32_t c : text) {
    if (c == U'<') {
      open.push_back(out.size());
      out.push_back(c);
    } else if (c == U'>' && !open.empty() && open.back() + 1 < out.size()) {
      out.erase(open.back());
      open.pop_back();
    } else {
      if (c == U'>') open.clear();  // "<>": nothing before it can span past it
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string NameFilter::Clean(std::string_view name, std::size_t maxCharacters) {
  name = name.substr(0, kMaxInputBytes);  // a character cut in two is dropped below as broken bytes
  std::u32string kept;
  kept.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = engine::ui::utf8::Decode(name, i);  // a broken byte reads U+FFFD, which is dropped
    if (!Dropped(c)) kept.push_back(IsSpace(c) ? U' ' : c);
  }
  kept = WithoutMarkup(kept);

  std::u32string out;
  out.reserve(kept.size());
  for (char32_t c : kept) {
    if (c == U' ' && (out.empty() || out.back() == U' ')) continue;
    out.push_back(c);
  }
  if (maxCharacters > 0 && out.size() > maxCharacters) out.resize(maxCharacters);
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return Encode(out);
}

}  // namespace KodoExtension
