/*
 * Checks a date type that counts ticks of 100 nanoseconds from the start of year 1, together with
 * a kind: UTC, local or unspecified. The tests go from calendar fields and arithmetic to the
 * packed 64-bit form, which holds ticks in the low 62 bits and the kind in the top two, and then
 * to time zones. Equality compares ticks and ignores the kind, so kinds are checked separately.
 * Tests that depend on the zone use a fixture that changes TZ for the whole process, and they set
 * the zone before converting.
 */
#include "engine/time/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The shift is done unsigned because 1 << 63 does not fit a signed 64-bit integer. The result is
// negative, so a packed local time is below zero.
constexpr std::int64_t kLocalBit = static_cast<std::int64_t>(std::uint64_t{1} << 63);
constexpr std::int64_t kUtcBit = std::int64_t{1} << 62;

// Runs a test under a fixed time zone (POSIX rules, so no zone database is needed) and restores the
// original one afterwards.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because a later setenv may invalidate the pointer. An unset TZ leaves
    // saved_ empty, which TearDown must tell apart from a TZ set to an empty string.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; without it, some conversions may go on using the previous
    // zone.
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

struct CivilCase {
  int y, mo, d, h, mi, s;
  std::int64_t ticks;
};

TEST(DateTime, FieldsAndTicksAgree) {
  const CivilCase cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1, 1, 2, 0, 0, 0, DateTime::kTicksPerDay},
      {1970, 1, 1, 0, 0, 0, DateTime::kUnixEpochTicks},
      {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000},
      {2024, 12, 31, 23, 59, 59, 638'712'863'990'000'000},
      {9999, 12, 31, 23, 59, 59, DateTime::kMaxTicks - 9'999'999},
  };
  // In the last row, kMaxTicks is the final tick of year 9999, so its last whole second begins
  // 9,999,999 ticks earlier.
  for (const CivilCase& c : cases) {
    const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    SCOPED_TRACE(t.ToString());
    EXPECT_EQ(t.Ticks(), c.ticks);
    // Built from the table's number, so the way back from ticks to fields is tested against a
    // fixed value.
    const DateTime back(c.ticks);
    EXPECT_EQ(back.Year(), c.y);
    EXPECT_EQ(back.Month(), c.mo);
    EXPECT_EQ(back.Day(), c.d);
    EXPECT_EQ(back.Hour(), c.h);
    EXPECT_EQ(back.Minute(), c.mi);
    EXPECT_EQ(back.Second(), c.s);
  }
  EXPECT_EQ(DateTime(2000, 2, 29, 12, 30, 15).ToString(), "2000-02-29 12:30:15");
  EXPECT_EQ(DateTime(2000, 2, 29, 12, 30, 15).Date(), DateTime(2000, 2, 29));
}

TEST(DateTime, ImpossibleDatesGiveYearOne) {
  const CivilCase cases[] = {{0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},
                             {1900, 2, 29, 0, 0, 0, 0}, {2023, 13, 1, 0, 0, 0, 0}, {2023, 4, 31, 0, 0, 0, 0},
                             {2023, 1, 1, 24, 0, 0, 0}, {2023, 1, 1, 0, 60, 0, 0}, {2023, 1, 1, 0, 0, -1, 0}};
  // One field out of range gives tick 0; nothing rolls over into the next month or day. 1900 is no
  // leap year, being divisible by 100 but not by 400.
  for (const CivilCase& c : cases) {
    EXPECT_EQ(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s).Ticks(), 0) << c.y << "-" << c.mo << "-" << c.d;
  }
  // Real leap days must still pass: 2024 is divisible by 4, 2000 by 400.
  EXPECT_EQ(DateTime(2024, 2, 29).Day(), 29);
  EXPECT_EQ(DateTime(2000, 2, 29).Day(), 29);
}

TEST(DateTime, AddingCrossesCalendarBoundariesAndClampsAtTheEnds) {
  EXPECT_EQ(DateTime(2024, 2, 28, 23, 0, 0).AddSeconds(3600), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2023, 12, 31, 12, 0, 0).AddDays(0.5), DateTime(2024, 1, 1));
  EXPECT_EQ(DateTime(2024, 3, 1).AddDays(-1), DateTime(2024, 2, 29));
  // A quarter of 10,000,000 ticks, so fractions of a second are kept.
  EXPECT_EQ(DateTime(2024, 3, 1).AddSeconds(0.25).Ticks() - DateTime(2024, 3, 1).Ticks(), 2'500'000);
  // Precision holds for small steps on large tick counts.
  EXPECT_EQ(DateTime(9000, 1, 1).AddSeconds(1).Ticks() - DateTime(9000, 1, 1).Ticks(),
            DateTime::kTicksPerSecond);
  EXPECT_EQ(DateTime(1, 1, 1).AddSeconds(-1).Ticks(), 0);
  EXPECT_EQ(DateTime(9999, 12, 31).AddDays(2).Ticks(), DateTime::kMaxTicks);
  // 1e300 days is far outside a 64-bit integer, and casting such a double is undefined, so the
  // limit has to apply before the cast.
  EXPECT_EQ(DateTime(2000, 1, 1).AddDays(1e300).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc).AddDays(1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime(2000, 1, 2).SecondsSince(DateTime(2000, 1, 1)), 86400.0);
}

TEST(DateTime, UtcAndUnspecifiedPackTheirTicksAndKind) {
  const DateTime utc(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
  // The kind sits above the ticks, so UTC only adds bit 62, while an unspecified time packs as its
  // bare ticks.
  EXPECT_EQ(utc.ToBinary(), kUtcBit | utc.Ticks());
  const DateTime plain(2020, 1, 1);
  EXPECT_EQ(plain.ToBinary(), plain.Ticks());
  EXPECT_EQ(DateTime().ToBinary(), 0);

  for (const DateTime& t : {utc, plain, DateTime(), DateTime(DateTime::kMaxTicks, DateTimeKind::Utc)}) {
    const DateTime back = DateTime::FromBinary(t.ToBinary());
    EXPECT_EQ(back.Ticks(), t.Ticks());
    EXPECT_EQ(back.Kind(), t.Kind());
  }
  // Ticks past the end of year 9999 name no date.
  EXPECT_FALSE(DateTime::TryFromBinary(DateTime::kMaxTicks + 1).has_value());
  // kMaxTicks + 1 (about 3.16e18) still fits below bit 62 (about 4.61e18), so the kind bits stay
  // readable. FromBinary clamps where TryFromBinary returns nothing.
  EXPECT_EQ(DateTime::FromBinary(kUtcBit | (DateTime::kMaxTicks + 1)).Ticks(), DateTime::kMaxTicks);
}

TEST_F(ZoneTest, LocalTimesPackAsUtcTicksAndReadBackInTheCurrentZone) {
  UseZone("UTC-7");  // POSIX sign: seven hours east of UTC
  const DateTime local(2020, 1, 1, 7, 0, 0, DateTimeKind::Local);
  const std::int64_t packed = local.ToBinary();
  // 07:00 local less seven hours is midnight UTC on the same day.
  EXPECT_EQ(packed, kLocalBit | DateTime(2020, 1, 1).Ticks());
  const DateTime back = DateTime::FromBinary(packed);
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  EXPECT_EQ(back, local);

  // Kind bits 3 also mean local.
  EXPECT_EQ(DateTime::FromBinary(packed | kUtcBit), local);

  // The same stored instant on a device now two hours west of UTC.
  UseZone("UTC+2");
  // Midnight UTC less two hours is 22:00 on the day before.
  EXPECT_EQ(DateTime::FromBinary(packed), DateTime(2019, 12, 31, 22, 0, 0));
}

TEST_F(ZoneTest, LocalTimesNearYearOneWrapAndComeBack) {
  UseZone("UTC-7");
  // In UTC this lies before year 1, so the packed ticks wrap into the top of the 62-bit range.
  const DateTime early(1, 1, 1, 3, 0, 0, DateTimeKind::Local);
  const std::int64_t packed = early.ToBinary();
  EXPECT_LT(packed, 0);
  // 03:00 less seven hours is four hours before tick 0; modulo 2^62 that becomes 2^62 minus four
  // hours of ticks.
  EXPECT_EQ(packed & ~kLocalBit, (std::int64_t{1} << 62) - 4 * DateTime::kTicksPerHour);
  // Reading has to take the wrapped value as minus four hours again; adding seven gives 03:00.
  EXPECT_EQ(DateTime::FromBinary(packed), early);
  // Read where that instant is not in year 1 locally either: no date, clamped by FromBinary.
  UseZone("UTC+2");
  // Minus four hours less two more is still before year 1.
  EXPECT_FALSE(DateTime::TryFromBinary(packed).has_value());
  EXPECT_EQ(DateTime::FromBinary(packed).Ticks(), 0);
}

TEST_F(ZoneTest, ConversionsFollowDaylightSaving) {
  // One hour ahead of UTC in winter and two in summer, from the last Sunday of March to the last
  // Sunday of October.
  UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
  const DateTime winterUtc(2023, 1, 15, 12, 0, 0, DateTimeKind::Utc);
  const DateTime summerUtc(2023, 7, 15, 12, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(winterUtc.ToLocalTime(), DateTime(2023, 1, 15, 13, 0, 0));
  EXPECT_EQ(summerUtc.ToLocalTime(), DateTime(2023, 7, 15, 14, 0, 0));
  EXPECT_EQ(winterUtc.ToLocalTime().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime(2023, 7, 15, 14, 0, 0, DateTimeKind::Local).ToUniversalTime(), summerUtc);
  EXPECT_EQ(DateTime(2023, 7, 15, 14, 0, 0, DateTimeKind::Local).ToUniversalTime().Kind(), DateTimeKind::Utc);
  // Either side of the spring change (02:00 local on 26 March 2023 becomes 03:00).
  EXPECT_EQ(DateTime(2023, 3, 26, 1, 30, 0, DateTimeKind::Local).ToUniversalTime(),
            DateTime(2023, 3, 26, 0, 30, 0));
  // This local time is two clock hours after the previous one but only one hour later in UTC,
  // because the hour from 02:00 was skipped.
  EXPECT_EQ(DateTime(2023, 3, 26, 3, 30, 0, DateTimeKind::Local).ToUniversalTime(),
            DateTime(2023, 3, 26, 1, 30, 0));
  // Same kind: unchanged. Unspecified: local for ToUniversalTime, UTC for ToLocalTime.
  EXPECT_EQ(summerUtc.ToUniversalTime(), summerUtc);
  EXPECT_EQ(DateTime(2023, 7, 15, 14, 0, 0).ToUniversalTime(), summerUtc);
  EXPECT_EQ(DateTime(2023, 7, 15, 12, 0, 0).ToLocalTime(), DateTime(2023, 7, 15, 14, 0, 0));
}

TEST_F(ZoneTest, ConversionsAtTheEndsOfTheRangeClamp) {
  UseZone("UTC+5");
  // Five hours west, 02:00 UTC falls before year 1 and stops at tick 0, while 06:00 in the next
  // check still fits as 01:00.
  EXPECT_EQ(DateTime(1, 1, 1, 2, 0, 0, DateTimeKind::Utc).ToLocalTime().Ticks(), 0);
  EXPECT_EQ(DateTime(1, 1, 1, 6, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(1, 1, 1, 1, 0, 0));
  EXPECT_EQ(DateTime(9999, 12, 31, 22, 0, 0, DateTimeKind::Local).ToUniversalTime().Ticks(),
            DateTime::kMaxTicks);
  EXPECT_EQ(DateTime(9999, 12, 31, 12, 0, 0, DateTimeKind::Local).ToUniversalTime(),
            DateTime(9999, 12, 31, 17, 0, 0));
}

TEST_F(ZoneTest, NowIsLocalAndMatchesTheSystemClock) {
  UseZone("UTC-3");
  // Whole seconds, taken first, so the UTC reading cannot be smaller unless the clock is set back.
  // The five-second margin allows for a slow run.
  const std::time_t before = std::time(nullptr);
  const DateTime utc = DateTime::UtcNow();
  const DateTime local = DateTime::Now();
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  const double unix = utc.SecondsSince(DateTime(1970, 1, 1));
  EXPECT_GE(unix, static_cast<double>(before));
  EXPECT_LT(unix, static_cast<double>(before) + 5);
  // SecondsSince subtracts ticks without converting kinds, so the difference shows the zone's
  // offset of three hours.
  EXPECT_NEAR(local.SecondsSince(utc), 3 * 3600.0, 5.0);
}

}  // namespace
