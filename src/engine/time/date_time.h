#pragma once
// A date and time of day: ticks of 100 ns since 00:00 of 1 January of year 1 (proleptic Gregorian),
// up to the end of year 9999, with a kind telling whether it is UTC, local time or unspecified.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
  /// 23:59:59.9999999 of 31 December 9999.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  /// 00:00 of 1 January 1970.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  /// 00:00 of 1 January of year 1, unspecified kind.
  constexpr DateTime() = default;
  /// Ticks outside [0, kMaxTicks] are clamped (logged).
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  /// An impossible date or time of day (month 13, 30 February, hour 24, year 0...) gives 1 January of
  /// year 1 (logged).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  /// The current time in the device's time zone (kind Local).
  static DateTime Now();
  static DateTime UtcNow();
  static bool IsLeapYear(int year);
  /// 0 for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  /// The same day at 00:00, same kind.
  DateTime Date() const;

  /// Unspecified counts as local time here (and as UTC in ToLocalTime). Both use the device's current
  /// time zone; far outside the C library's range, the offset of the nearest time it can represent.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  /// Results beyond the representable range are clamped (logged).
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime AddDays(double days) const;
  DateTime AddSeconds(double seconds) const;
  /// Seconds from `earlier` to this, by ticks alone (kinds are not converted).
  double SecondsSince(const DateTime& earlier) const;

  /// The packed 64-bit form: low 62 bits ticks, top two bits the kind. A local time is packed as its UTC
  /// ticks with kind 2 (wrapped into 62 bits when it falls before year 1) and read back in the device's
  /// current time zone.
  std::int64_t ToBinary() const;
  /// Out-of-range values are clamped (logged).
  static DateTime FromBinary(std::int64_t data);
  /// nullopt when the value names no representable date.
  static std::optional<DateTime> TryFromBinary(std::int64_t data);

  /// "YYYY-MM-DD HH:MM:SS", for logs.
  std::string ToString() const;

  /// Comparison looks at the ticks alone, whatever the kinds.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.ticks_ <=> b.ticks_;
  }

 private:
  struct Civil {
    int year, month, day;
  };
  Civil CivilDate() const;
  struct Unpacked {
    std::int64_t ticks;
    DateTimeKind kind;
  };
  static Unpacked Unpack(std::int64_t data);
  static DateTime Clamped(std::int64_t ticks, DateTimeKind kind, const char* what);

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
