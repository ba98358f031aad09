/*
 * Gives the two choices of a camera fit and pairs each with its name as text.
 */
#pragma once
// Which screen side a camera fit follows.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

namespace KodoExtension {

enum class AutoSizeMatchType { Width = 0, Height = 1 };

}  // namespace KodoExtension

template <>
struct engine::EnumNames<KodoExtension::AutoSizeMatchType> {
  static constexpr bool kDefined = true;
  // A new enumerator needs its own row here and a larger array size.
  static constexpr std::array<std::pair<KodoExtension::AutoSizeMatchType, const char*>, 2> kValues{
      {{KodoExtension::AutoSizeMatchType::Width, "Width"},
       {KodoExtension::AutoSizeMatchType::Height, "Height"}}};
};
