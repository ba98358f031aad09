/*
 * Rounds byte counts up to whole mebibytes and finds the direction between two angles.
 */
#include "kodo/settings/number_extension.h"

#include <limits>

namespace KodoExtension {

int NumberExtension::GetMbSize(std::int64_t byteSize) {
  constexpr std::int64_t kMebibyte = 1048576;
  // Integer division truncates toward zero, which is the ceiling for negatives.
  std::int64_t mb = byteSize / kMebibyte;
  // Only a positive remainder rounds up: 1048577 bytes give 2, while -1 gives 0.
  if (byteSize % kMebibyte > 0) ++mb;
  if (mb > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (mb < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(mb);
}

// From 350 to 10 the difference is -340, which becomes 20 and returns 1.
int NumberExtension::CompareAngle(float sourceAngle, float otherAngle) {
  float d = otherAngle - sourceAngle;
  if (d < -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  if (d > 0) return 1;
  if (d < 0) return -1;
  return 0;
}

}  // namespace KodoExtension
