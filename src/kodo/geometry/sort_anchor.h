#pragma once
// Where a sorted row of children sits against its parent.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

namespace KodoExtension {

enum class SortAnchor { First = 0, Middle = 1, Last = 2 };

}  // namespace KodoExtension

template <>
struct engine::EnumNames<KodoExtension::SortAnchor> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<KodoExtension::SortAnchor, const char*>, 3> kValues{
      {{KodoExtension::SortAnchor::First, "First"},
       {KodoExtension::SortAnchor::Middle, "Middle"},
       {KodoExtension::SortAnchor::Last, "Last"}}};
};
