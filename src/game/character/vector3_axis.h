/*
 * Pairs each axis with its text name through the engine's enum name table.
 */
#pragma once
// One axis of a local Euler rotation.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

enum class Vector3Axis { X = 0, Y = 1, Z = 2 };

template <>
struct engine::EnumNames<Vector3Axis> {
  static constexpr bool kDefined = true;
  // The size is written out, so a new axis needs it raised too.
  static constexpr std::array<std::pair<Vector3Axis, const char*>, 3> kValues{
      {{Vector3Axis::X, "X"}, {Vector3Axis::Y, "Y"}, {Vector3Axis::Z, "Z"}}};
};
