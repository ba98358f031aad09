#pragma once
// Calendar constants for time arithmetic and display.

namespace KodoExtension {

struct TimeConst {
  static constexpr int SECONDS_PER_HOUR = 3600;
  static constexpr int SECONDS_PER_DAY = 86400;
  static constexpr int SECOND_PER_MINUTE = 60;
  static constexpr int MINUTES_PER_HOUR = 60;
  static constexpr int MINUTES_PER_DAY = 1440;
  static constexpr int HOURS_PER_DAY = 24;
};

}  // namespace KodoExtension
