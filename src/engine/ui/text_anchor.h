#pragma once
// Where content sits inside a rectangle: text alignment and the child alignment of layout groups.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"
#include "engine/math/vector.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// (0, 1) for UpperLeft .. (1, 0) for LowerRight: the fraction of free space left of / below the content.
inline Vector2 AnchorFraction(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TextAnchor> {
  static constexpr bool kDefined = true;
  using E = engine::ui::TextAnchor;
  static constexpr std::array<std::pair<E, const char*>, 9> kValues{{
      {E::UpperLeft, "UpperLeft"},
      {E::UpperCenter, "UpperCenter"},
      {E::UpperRight, "UpperRight"},
      {E::MiddleLeft, "MiddleLeft"},
      {E::MiddleCenter, "MiddleCenter"},
      {E::MiddleRight, "MiddleRight"},
      {E::LowerLeft, "LowerLeft"},
      {E::LowerCenter, "LowerCenter"},
      {E::LowerRight, "LowerRight"},
  }};
};
