#pragma once
// Axis and anchor of a back-and-forth move.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

namespace KodoExtension::Animation {

enum class AnimAxis { X = 0, Y = 1, Z = 2 };
/// Where the start position sits on the path: at its low end, its middle or its high end.
enum class AnimPivot { Positive = 0, Center = 1, Negative = 2 };

}  // namespace KodoExtension::Animation

template <>
struct engine::EnumNames<KodoExtension::Animation::AnimAxis> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<KodoExtension::Animation::AnimAxis, const char*>, 3> kValues{{
      {KodoExtension::Animation::AnimAxis::X, "X"},
      {KodoExtension::Animation::AnimAxis::Y, "Y"},
      {KodoExtension::Animation::AnimAxis::Z, "Z"},
  }};
};

template <>
struct engine::EnumNames<KodoExtension::Animation::AnimPivot> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<KodoExtension::Animation::AnimPivot, const char*>, 3> kValues{{
      {KodoExtension::Animation::AnimPivot::Positive, "Positive"},
      {KodoExtension::Animation::AnimPivot::Center, "Center"},
      {KodoExtension::Animation::AnimPivot::Negative, "Negative"},
  }};
};
