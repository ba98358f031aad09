#pragma once
// The kinds of vehicle; the rider's animations differ per kind.
#include <array>
#include <utility>

#include "engine/assets/field_codec.h"

enum class VehicleType { Bike = 0, Hover = 1, OneWheel = 2 };

template <>
struct engine::EnumNames<VehicleType> {
  static constexpr bool kDefined = true;
  static constexpr std::array<std::pair<VehicleType, const char*>, 3> kValues{
      {{VehicleType::Bike, "Bike"}, {VehicleType::Hover, "Hover"}, {VehicleType::OneWheel, "OneWheel"}}};
};
