/*
 * Does calendar, time zone and packing arithmetic on a single count of 100 ns ticks. Dates go
 * through day numbers relative to 1970, and time zone offsets come from the C library in whole
 * seconds. Results that may leave years 1 to 9999 pass through Clamped, which pulls them to the
 * nearest end and logs, so the stored ticks stay within [0, kMaxTicks]. The field getters and
 * ToString rely on that range. TryFromBinary rejects such values instead of clamping them.
 */
#include "engine/time/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/core/log.h"

namespace engine {
namespace {

// 621355968000000000 / 864000000000 = 719162 days.
constexpr std::int64_t kDaysFromYear1ToUnixEpoch = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
// 2^62 is about 4.6e18, well above kMaxTicks at about 3.2e18; the gap leaves room for wrapped
// negative ticks.
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;

// Rounds down where plain division rounds toward zero, so times before 1970 land in the right
// second: FloorDiv(-1, 400) is -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last. For 1970-01-01 y becomes 1969, era
  // 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  // March to July have 153 days, and the 31/30 pattern repeats every five months, so this gives
  // the days before month m: 0 for March, 31 for April.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. On the last day of an era, doe 146096, this
  // gives 145999 / 365 = 399; without it the result would be 400, a year too many.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

std::optional<std::int64_t> OffsetAtClamped(std::int64_t unixSeconds, std::int64_t lo, std::int64_t hi) {
  const std::time_t t =
      static_cast<std::time_t>(unixSeconds < lo ? lo : (unixSeconds > hi ? hi : unixSeconds));
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::nullopt;
  // timegm reads the local wall clock fields as if they were UTC, so the difference is the offset:
  // two hours east at t = 0 shows 02:00, which gives 7200.
  return static_cast<std::int64_t>(timegm(&local)) - static_cast<std::int64_t>(t);
}

// Seconds east of UTC in the device's time zone at the UTC instant `unixSeconds`.
std::int64_t UtcOffsetSeconds(std::int64_t unixSeconds) {
  constexpr std::int64_t kTimeMin = std::numeric_limits<std::time_t>::min();
  constexpr std::int64_t kTimeMax = std::numeric_limits<std::time_t>::max();
  if (auto offset = OffsetAtClamped(unixSeconds, kTimeMin, kTimeMax)) return *offset;
  // The C library gave up (its year is an int, and 32-bit systems stop at 1901 and 2038).
  if (auto offset = OffsetAtClamped(unixSeconds, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max())) {
    return *offset;
  }
  // With no offset to be had, local time is treated as UTC.
  return 0;
}

std::int64_t UnixSeconds(std::int64_t ticks) {
  return FloorDiv(ticks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond);
}

std::int64_t UtcToLocalTicks(std::int64_t utcTicks) {
  return utcTicks + UtcOffsetSeconds(UnixSeconds(utcTicks)) * DateTime::kTicksPerSecond;
}

// May fall outside [0, kMaxTicks] near either end of the range.
std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
  // Example: the offset goes from 1 to 2 hours at 01:00 UTC. Wall time 01:30 read as UTC gives 2
  // hours; the offset at 23:30 UTC the day before is 1 hour, so the result is 00:30 UTC.
  const std::int64_t wall = UnixSeconds(localTicks);
  // The offset at the wall time read as UTC is off by at most one transition; one more step settles it.
  const std::int64_t offset = UtcOffsetSeconds(wall - UtcOffsetSeconds(wall));
  return localTicks - offset * DateTime::kTicksPerSecond;
}

bool InRange(std::int64_t ticks) { return ticks >= 0 && ticks <= DateTime::kMaxTicks; }

}  // namespace

DateTime DateTime::Clamped(std::int64_t ticks, DateTimeKind kind, const char* what) {
  // Filled in field by field because the public tick constructor delegates to Clamped; calling it
  // here would recurse.
  DateTime result;
  result.kind_ = kind;
  if (InRange(ticks)) {
    result.ticks_ = ticks;
  } else {
    result.ticks_ = ticks < 0 ? 0 : kMaxTicks;
    Log::Warning(std::string("DateTime: ") + what + " gives ticks " + std::to_string(ticks) +
                 ", outside years 1..9999; clamped to " + result.ToString());
  }
  return result;
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : DateTime(Clamped(ticks, kind, "construction")) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind_(kind) {
  // The month needs no test of its own: DaysInMonth gives 0 for a bad one, and no day is both >= 1
  // and <= 0.
  const bool valid = year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
                     hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  if (!valid) {
    char text[96];
    std::snprintf(text, sizeof text, "DateTime: %d-%d-%d %d:%d:%d is not a valid date and time", year, month,
                  day, hour, minute, second);
    Log::Error(text);
    // ticks_ keeps its initial 0, while the requested kind stays.
    return;
  }
  const std::int64_t days = DaysFromCivil(year, month, day) + kDaysFromYear1ToUnixEpoch;
  ticks_ = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond;
}

DateTime DateTime::UtcNow() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  const auto since = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime(kUnixEpochTicks + since.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime::Civil DateTime::CivilDate() const {
  Civil c{};
  CivilFromDays(ticks_ / kTicksPerDay - kDaysFromYear1ToUnixEpoch, &c.year, &c.month, &c.day);
  return c;
}

int DateTime::Year() const { return CivilDate().year; }
int DateTime::Month() const { return CivilDate().month; }
int DateTime::Day() const { return CivilDate().day; }
// Tick 0 is a midnight and ticks_ is not negative, so a plain remainder gives the time of day.
int DateTime::Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return Clamped(LocalToUtcTicks(ticks_), DateTimeKind::Utc, "conversion to UTC");
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return Clamped(UtcToLocalTicks(ticks_), DateTimeKind::Local, "conversion to local time");
}

// An argument larger than the whole range cannot give a valid result, so a value one tick past the
// matching end is handed to Clamped, and that value is what the log shows.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // Both operands are within about ±3.2e18, so the sum cannot overflow once the argument is bounded.
  if (ticks > kMaxTicks || ticks < -kMaxTicks)
    return Clamped(ticks < 0 ? -1 : kMaxTicks + 1, kind_, "AddTicks");
  return Clamped(ticks_ + ticks, kind_, "AddTicks");
}

DateTime DateTime::AddDays(double days) const {
  if (std::isnan(days)) {
    Log::Error("DateTime: AddDays(NaN) ignored");
    return *this;
  }
  const double ticks = days * static_cast<double>(kTicksPerDay);
  // llround has no defined result for values beyond 64 bits, so large and infinite products are
  // replaced by a count that AddTicks clamps on the same side.
  if (std::fabs(ticks) > static_cast<double>(kMaxTicks))
    return AddTicks(ticks < 0 ? -kMaxTicks - 1 : kMaxTicks + 1);
  return AddTicks(std::llround(ticks));
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) {
    Log::Error("DateTime: AddSeconds(NaN) ignored");
    return *this;
  }
  return AddDays(seconds / 86400.0);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
  // Subtracting as integers first keeps short intervals exact; ticks near 6e17 are too large for a
  // double to hold each one.
  return static_cast<double>(ticks_ - earlier.ticks_) / static_cast<double>(kTicksPerSecond);
}

std::int64_t DateTime::ToBinary() const {
  if (kind_ == DateTimeKind::Local) {
    std::int64_t utc = LocalToUtcTicks(ticks_);
    // Midnight of 1 January of year 1, one hour east of UTC, is -36000000000 UTC ticks and is
    // stored as 2^62 - 36000000000. Unpack subtracts 2^62 again, and the offset brings it back to
    // 0.
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<std::int64_t>(kLocalBit | static_cast<std::uint64_t>(utc));
  }
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(kind_) << 62) |
                                   static_cast<std::uint64_t>(ticks_));
}

// Unpacks without range checks: a local value's ticks may fall outside years 1..9999.
DateTime::Unpacked DateTime::Unpack(std::int64_t data) {
  const auto bits = static_cast<std::uint64_t>(data);
  auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  // With the top bit clear, the shift can only give 0 or 1, Unspecified or Utc. With it set, the
  // value is local whatever bit 62 holds.
  if (!(bits & kLocalBit)) return {ticks, static_cast<DateTimeKind>(bits >> 62)};
  // UTC ticks just before year 1 were wrapped into the top of the 62-bit range.
  if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
  return {UtcToLocalTicks(ticks), DateTimeKind::Local};
}

std::optional<DateTime> DateTime::TryFromBinary(std::int64_t data) {
  const Unpacked u = Unpack(data);
  if (!InRange(u.ticks)) return std::nullopt;
  // Fields are set directly since the range is already checked.
  DateTime result;
  result.ticks_ = u.ticks;
  result.kind_ = u.kind;
  return result;
}

DateTime DateTime::FromBinary(std::int64_t data) {
  const Unpacked u = Unpack(data);
  return Clamped(u.ticks, u.kind, "FromBinary");
}

std::string DateTime::ToString() const {
  const Civil c = CivilDate();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                Second());
  return text;
}

}  // namespace engine
