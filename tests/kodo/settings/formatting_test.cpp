// Text, number, time and colour helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kodo/settings/color_extension.h"
#include "kodo/settings/date_time_extension.h"
#include "kodo/settings/number_extension.h"
#include "kodo/settings/string_extension.h"
#include "kodo/settings/time_const.h"

namespace {

using engine::Color;
using engine::DateTime;
using KodoExtension::ColorExtension;
using KodoExtension::DateTimeExtension;
using KodoExtension::NumberExtension;
using KodoExtension::StringExtension;

// Pins the repeat count of Loop: three copies for 3, and an empty string, not an error, for zero
// and negative counts.
TEST(StringExtension, LoopAndFill) {
  EXPECT_EQ(StringExtension::Loop("ab", 3), "ababab");
  EXPECT_EQ(StringExtension::Loop("ab", 0), "");
  EXPECT_EQ(StringExtension::Loop("ab", -2), "");

  struct Case {
    const char* str;
    const char* fill;
    int max;
    const char* before;
    const char* after;
  };
  // The fill goes in once per missing character, whatever its own length. "ab" with a target of 5
  // lacks three characters, so "xy" is added three times and the result has eight. A text already
  // at or past the target comes back unchanged, which also covers the negative target. "é" takes
  // two bytes in UTF-8 but counts as one character, so it gets one zero, where a byte count would
  // give it none.
  const Case cases[] = {
      {"7", "0", 2, "07", "70"},  {"123", "0", 2, "123", "123"},           {"12", "0", 2, "12", "12"},
      {"", "0", 3, "000", "000"}, {"ab", "xy", 5, "xyxyxyab", "abxyxyxy"},  // a long fill overshoots
      {"é", "0", 2, "0é", "é0"},                                            // characters, not bytes
      {"5", "0", -1, "5", "5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::FillBefore(c.str, c.fill, c.max), c.before) << c.str << " " << c.max;
    EXPECT_EQ(StringExtension::FillAfter(c.str, c.fill, c.max), c.after) << c.str << " " << c.max;
  }
}

TEST(DateTimeExtension, ClockFormats) {
  struct Case {
    int seconds;
    const char* minutes;
    const char* hours;
  };
  // The leading field does not wrap. 3725 seconds is 62 * 60 + 5, so the minute form reads 62:05,
  // while the hour form splits it into 1 h, 2 min, 5 s. 90000 seconds is 25 hours and stays
  // "25:00:00" instead of rolling into a day. Two digits is a minimum width, as "100:00" shows.
  const Case cases[] = {
      {0, "00:00", "00:00:00"},     {59, "00:59", "00:00:59"},      {60, "01:00", "00:01:00"},
      {600, "10:00", "00:10:00"},   {3599, "59:59", "00:59:59"},    {3725, "62:05", "01:02:05"},
      {6000, "100:00", "01:40:00"}, {90000, "1500:00", "25:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeExtension::GetMinuteFormat(c.seconds), c.minutes) << c.seconds;
    EXPECT_EQ(DateTimeExtension::GetHourFormat(c.seconds), c.hours) << c.seconds;
  }
  // Floats truncate toward zero.
  EXPECT_EQ(DateTimeExtension::ToMinuteFormat(59.99f), "00:59");
  EXPECT_EQ(DateTimeExtension::GetHourFormat(3599.9f), "00:59:59");
  // Truncation turns -0.5 into 0, so no minus sign reaches the text.
  EXPECT_EQ(DateTimeExtension::ToMinuteFormat(-0.5f), "00:00");
  // In C++, casting NaN or an out-of-range float to int is undefined, so the helper has to settle
  // both before it converts. NaN counts as zero seconds and 1e20 saturates at the largest int.
  EXPECT_EQ(DateTimeExtension::ToMinuteFormat(std::numeric_limits<float>::quiet_NaN()), "00:00");
  EXPECT_EQ(DateTimeExtension::ToMinuteFormat(1e20f), DateTimeExtension::GetMinuteFormat(2147483647));
}

TEST(DateTimeExtension, IsDayAfterComparesCalendarDaysOnly) {
  struct Case {
    DateTime current, compare;
    bool expected;
  };
  // The pairs separate calendar days from elapsed time. 23:59 to 00:01 is two minutes yet counts
  // as a day after, while 00:01 to 23:59 of one date is nearly 24 hours and does not. The month
  // and year pairs catch a comparison of day numbers alone: January 31 and December 31 share the
  // number 31, but the later year decides.
  const Case cases[] = {
      {DateTime(2024, 3, 2, 0, 1, 0), DateTime(2024, 3, 1, 23, 59, 0), true},
      {DateTime(2024, 3, 1, 23, 59, 0), DateTime(2024, 3, 1, 0, 1, 0), false},
      {DateTime(2024, 3, 1, 0, 1, 0), DateTime(2024, 3, 1, 23, 59, 0), false},
      {DateTime(2024, 3, 1), DateTime(2024, 3, 2), false},
      {DateTime(2024, 1, 1), DateTime(2023, 12, 31), true},
      {DateTime(2024, 3, 1), DateTime(2024, 2, 29), true},
      {DateTime(2024, 2, 1), DateTime(2024, 3, 1), false},
      {DateTime(2024, 1, 31), DateTime(2023, 12, 31), true},
      {DateTime(2023, 12, 31), DateTime(2024, 1, 1), false},
      // Year 1 (the stored default) is before any real day.
      {DateTime(2024, 1, 1), DateTime(), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeExtension::IsDayAfter(c.current, c.compare), c.expected)
        << c.current.ToString() << " vs " << c.compare.ToString();
  }
}

TEST(NumberExtension, RangesSizesAndAngles) {
  // Both bounds belong to the range, and the value is compared as a float: 0.999 is not rounded up
  // to 1.
  EXPECT_TRUE(NumberExtension::InRange(1, 1, 3));
  EXPECT_TRUE(NumberExtension::InRange(3, 1, 3));
  EXPECT_FALSE(NumberExtension::InRange(4, 1, 3));
  EXPECT_FALSE(NumberExtension::InRange(0.999f, 1, 3));
  EXPECT_TRUE(NumberExtension::InRange(2.5f, 1, 3));

  // Sizes round up to whole units of 1048576 bytes, so one byte more than a unit gives 2. Rounding
  // up means toward zero for negatives: -1 gives 0 and -1048577 gives -1. The largest 64-bit size
  // would be about 2^43 units, more than an int holds, so the result is held at 2147483647.
  const std::pair<std::int64_t, int> sizes[] = {
      {0, 0},       {1, 1},  {1048576, 1},   {1048577, 2},
      {3145728, 3}, {-1, 0}, {-1048577, -1}, {std::numeric_limits<std::int64_t>::max(), 2147483647}};
  for (const auto& [bytes, mb] : sizes) EXPECT_EQ(NumberExtension::GetMbSize(bytes), mb) << bytes;

  struct Angle {
    float source, other;
    int expected;
  };
  // The result is the sign of the shorter turn from source to other. From 350 to 10 the raw
  // difference is -340, which wraps to +20 and gives 1; from 0 to 181 it wraps to -179 and gives
  // -1. An exact half turn has no shorter side and keeps the sign of the raw difference: 0 to 180
  // gives 1, 180 to 0 gives -1.
  const Angle angles[] = {{350, 10, 1}, {10, 350, -1}, {0, 180, 1},  {0, -180, -1},  {45, 45, 0},
                          {180, 0, -1}, {0, 179, 1},   {0, 181, -1}, {-170, 170, -1}};
  for (const Angle& a : angles) {
    EXPECT_EQ(NumberExtension::CompareAngle(a.source, a.other), a.expected) << a.source << " -> " << a.other;
  }
}

TEST(TimeConst, Values) {
  using KodoExtension::TimeConst;
  // These checks tie the constants to one another, so changing one without its partners fails
  // here.
  EXPECT_EQ(TimeConst::SECONDS_PER_DAY, TimeConst::HOURS_PER_DAY * TimeConst::SECONDS_PER_HOUR);
  EXPECT_EQ(TimeConst::MINUTES_PER_DAY, TimeConst::HOURS_PER_DAY * TimeConst::MINUTES_PER_HOUR);
  EXPECT_EQ(TimeConst::SECONDS_PER_HOUR, TimeConst::MINUTES_PER_HOUR * TimeConst::SECOND_PER_MINUTE);
}

TEST(ColorExtension, HexCodesClampAndRound) {
  struct Case {
    Color color;
    const char* hex;
  };
  // Channels are clamped to 0..1, scaled by 255 and rounded to nearest: 0.5 gives 127.5, then 128,
  // hex 80; 0.999 gives 254.7, then FF. NaN ends up as 00.
  const Case cases[] = {
      {Color(1, 0, 0, 1), "#FF0000FF"},
      {Color(0, 0, 0, 0), "#00000000"},
      {Color(0.5f, 0.25f, 0.75f, 1), "#8040BFFF"},
      {Color(2, -1, 1.0001f, 0.999f), "#FF00FFFF"},
      {Color(10 / 255.0f, 171 / 255.0f, 205 / 255.0f, 239 / 255.0f), "#0AABCDEF"},
      {Color(std::nanf(""), 0, 0, 1), "#000000FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorExtension::ToHexaCode(c.color), c.hex);

  // Every 8-bit value survives the text form.
  for (int v = 0; v < 256; ++v) {
    // Red and green bytes add up to 255, so a failed parse, which would return the black fallback,
    // cannot match the expected text by accident.
    const Color c(v / 255.0f, (255 - v) / 255.0f, v / 255.0f, 1);
    EXPECT_EQ(
        ColorExtension::ToHexaCode(ColorExtension::ToColor(ColorExtension::ToHexaCode(c), Color::Black())),
        ColorExtension::ToHexaCode(c));
  }
}

TEST(ColorExtension, ParsesHtmlCodesAndNames) {
  const Color fallback(0.1f, 0.2f, 0.3f, 0.4f);
  struct Case {
    const char* text;
    const char* hex;  // nullptr: not a colour
  };
  // Three or four digits are doubled one by one, so #f0a8 reads as FF 00 AA 88, and a missing
  // alpha becomes FF. Names match in either case but must match whole: a trailing space or extra
  // letters reject them. Digit counts other than 3, 4, 6 and 8 are refused, as are digits without
  // '#'.
  const Case cases[] = {
      {"#F00", "#FF0000FF"},
      {"#f0a8", "#FF00AA88"},
      {"#12aBcD", "#12ABCDFF"},
      {"#12345678", "#12345678"},
      {"red", "#FF0000FF"},
      {"RED", "#FF0000FF"},
      {"darkblue", "#00008BFF"},
      {"lightblue", "#ADD8E6FF"},
      {"grey", "#808080FF"},
      {"gray", "#808080FF"},
      {"orange", "#FFA500FF"},
      {"aqua", "#00FFFFFF"},
      {"fuchsia", "#FF00FFFF"},
      {"olive", "#808000FF"},
      {"", nullptr},
      {"#", nullptr},
      {"#12", nullptr},
      {"#12345", nullptr},
      {"#1234567", nullptr},
      {"#123456789", nullptr},
      {"#GG0000", nullptr},
      {"123456", nullptr},
      {"red ", nullptr},
      {"reddish", nullptr},
  };
  for (const Case& c : cases) {
    // The fallback's 0.1 is 25.5 steps of 1/255, a value no parsed code yields, so equality proves
    // that the fallback was returned.
    const Color parsed = ColorExtension::ToColor(c.text, fallback);
    if (c.hex) {
      EXPECT_EQ(ColorExtension::ToHexaCode(parsed), c.hex) << c.text;
    } else {
      EXPECT_EQ(parsed, fallback) << c.text;
    }
  }
}

TEST(ColorExtension, SameHexaCodeIgnoresDifferencesBelowEightBits) {
  // 0.2001 and 0.1999 scale to 51.03 and 50.97, and both round to 51. An alpha of 0.99 gives 252
  // and so differs from 255.
  EXPECT_TRUE(ColorExtension::SameHexaCode(Color(0.2f, 0.2f, 0.2f, 1), Color(0.2001f, 0.1999f, 0.2f, 1)));
  EXPECT_TRUE(ColorExtension::SameHexaCode(Color(1.5f, 0, 0, 1), Color(1, 0, 0, 1)));
  EXPECT_FALSE(ColorExtension::SameHexaCode(Color(0, 0, 0, 1), Color(1 / 255.0f, 0, 0, 1)));
  EXPECT_FALSE(ColorExtension::SameHexaCode(Color(0, 0, 0, 1), Color(0, 0, 0, 0.99f)));
}

}  // namespace
