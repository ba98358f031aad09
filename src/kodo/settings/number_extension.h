#pragma once
// Small numeric helpers: ranges, sizes in mebibytes, and the direction of the shorter turn between angles.
#include <cstdint>
#include <type_traits>

namespace KodoExtension {

class NumberExtension {
 public:
  /// min <= value <= max, both ends included. The bounds take the value's type.
  template <typename T>
  static constexpr bool InRange(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return min <= value && value <= max;
  }
  /// The ceiling of byteSize / 1048576 (negative sizes round toward zero), capped to the int range.
  static int GetMbSize(std::int64_t byteSize);
  /// Angles in degrees: 1 when the shorter turn from source to other is positive, -1 when negative, 0 when
  /// none. The difference is brought into [-180, 180] by one turn at most.
  static int CompareAngle(float sourceAngle, float otherAngle);
};

}  // namespace KodoExtension
