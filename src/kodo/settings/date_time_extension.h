#pragma once
// Calendar comparison and clock-style formatting of second counts ("mm:ss", "hh:mm:ss").
#include <string>

#include "engine/time/date_time.h"

namespace KodoExtension {

class DateTimeExtension {
 public:
  /// True exactly when `compare` lies on an earlier calendar day than `current` (times of day and kinds
  /// are ignored).
  static bool IsDayAfter(const engine::DateTime& current, const engine::DateTime& compare);
  /// "hh:mm:ss"; hours are not capped (90000 gives 25:00:00).
  static std::string GetHourFormat(int second);
  /// The seconds truncated toward zero (NaN as 0, beyond the int range clamped).
  static std::string GetHourFormat(float second);
  /// "mm:ss"; minutes are not capped (3725 gives 62:05).
  static std::string GetMinuteFormat(int second);
  static std::string ToMinuteFormat(float second);
};

}  // namespace KodoExtension
