/*
 * Compares dates by calendar day and turns second counts into clock text. The float versions pass
 * through Truncate to the int ones, and the hour format hands its remainder to the minute format.
 */
#include "kodo/settings/date_time_extension.h"

#include <cmath>
#include <limits>

#include "kodo/settings/string_extension.h"
#include "kodo/settings/time_const.h"

namespace KodoExtension {
namespace {

// NaN fails both range comparisons, so it needs its own test; casting it or an out-of-range float
// to int is undefined behaviour.
int Truncate(float seconds) {
  if (std::isnan(seconds)) return 0;
  // 2147483648 is the first float past the int range; the largest float below it converts exactly.
  if (seconds >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (seconds <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(seconds);
}

std::string TwoDigits(int value) { return StringExtension::FillBefore(std::to_string(value), "0", 2); }

}  // namespace

// The most significant field that differs decides; equal dates reach the day comparison and give
// false.
bool DateTimeExtension::IsDayAfter(const engine::DateTime& current, const engine::DateTime& compare) {
  if (compare.Year() != current.Year()) return compare.Year() < current.Year();
  if (compare.Month() != current.Month()) return compare.Month() < current.Month();
  return compare.Day() < current.Day();
}

std::string DateTimeExtension::GetMinuteFormat(int second) {
  return TwoDigits(second / TimeConst::SECOND_PER_MINUTE) + ":" +
         TwoDigits(second % TimeConst::SECOND_PER_MINUTE);
}

// 3725 splits into 1 hour and 125 seconds, giving "01:02:05".
std::string DateTimeExtension::GetHourFormat(int second) {
  return TwoDigits(second / TimeConst::SECONDS_PER_HOUR) + ":" +
         GetMinuteFormat(second % TimeConst::SECONDS_PER_HOUR);
}

std::string DateTimeExtension::GetHourFormat(float second) { return GetHourFormat(Truncate(second)); }

std::string DateTimeExtension::ToMinuteFormat(float second) { return GetMinuteFormat(Truncate(second)); }

}  // namespace KodoExtension
