#pragma once
// Names a player typed, or that a store written by an older version holds, are drawn for everyone to
// see: only characters that draw as themselves stay, so a name cannot hide, reorder or restyle text.
#include <cstddef>
#include <string>
#include <string_view>

namespace KodoExtension {

class NameFilter {
 public:
  /// `name` without broken UTF-8, control characters (C0, DEL, C1, line and paragraph separators),
  /// bidirectional controls, invisible format characters (zero-width characters, joiners, fillers, tags,
  /// variation selectors, byte order marks, noncharacters) and tag-like markup ("<color=red>", "</b>");
  /// other spaces become plain spaces, runs of them one, and none stay at either end. At most
  /// `maxCharacters` code points (0: no cap).
  static std::string Clean(std::string_view name, std::size_t maxCharacters);
};

}  // namespace KodoExtension
