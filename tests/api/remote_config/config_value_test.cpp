/*
 * Checks how configuration text is read as a bool, integer or double, and how typed defaults are
 * turned into such text. Each conversion returns an optional, which is empty when the text does
 * not fit. The last test joins both directions by reading a default's text back.
 */
#include "api/remote_config/config_value.h"

#include <gtest/gtest.h>

#include <limits>

#include "api/remote_config/remote_data.h"

namespace {

using API::RemoteConfig::ConfigValue;

ConfigValue Remote(const char* text) { return {text, ConfigValue::Source::Remote}; }

TEST(ConfigValueTest, BoolAcceptsTheUsualSpellingsInAnyCase) {
  for (const char* t : {"1", "true", "TRUE", "t", "Yes", "y", "on", "ON"})
    EXPECT_EQ(Remote(t).AsBool(), true) << t;
  for (const char* f : {"0", "false", "False", "f", "NO", "n", "off", ""})
    EXPECT_EQ(Remote(f).AsBool(), false) << f;
  // Unknown spellings must give no value at all, which differs from a value of false.
  for (const char* bad : {"2", "truee", " true", "yess", "-1", "{}"})
    EXPECT_FALSE(Remote(bad).AsBool()) << bad;
}

TEST(ConfigValueTest, NumbersMustBeTheWholeText) {
  // The two readings are independent. 9223372036854775808 is one past the largest 64-bit integer,
  // so it has no integer value but is still a double; "30.0" is likewise no integer, though its
  // value is whole.
  const struct {
    const char* text;
    std::optional<std::int64_t> asLong;
    std::optional<double> asDouble;
  } cases[] = {
      {"42", 42, 42.0},
      {"-7", -7, -7.0},
      {"+3", 3, 3.0},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), 9223372036854775807.0},
      {"9223372036854775808", std::nullopt, 9223372036854775808.0},
      {"12.5", std::nullopt, 12.5},
      {"30.0", std::nullopt, 30.0},
      {"1e3", std::nullopt, 1000.0},
      {"", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Remote(c.text).AsLong(), c.asLong) << '"' << c.text << '"';
    EXPECT_EQ(Remote(c.text).AsDouble(), c.asDouble) << '"' << c.text << '"';
  }
}

TEST(RemoteDataTest, TextIsWhatAServiceWouldHold) {
  using API::RemoteConfig::RemoteData;
  using API::RemoteConfig::ToText;
  EXPECT_EQ(ToText(RemoteData(true)), "true");
  EXPECT_EQ(ToText(RemoteData(false)), "false");
  EXPECT_EQ(ToText(RemoteData(-12)), "-12");
  EXPECT_EQ(ToText(RemoteData(30.0f)), "30");
  EXPECT_EQ(ToText(RemoteData(0.1f)), "0.1");
  EXPECT_EQ(ToText(RemoteData(std::string("{\"a\":1}"))), "{\"a\":1}");
  // The default's text reads back as the same value.
  for (const float f : {0.1f, 1.0f / 3.0f, 3.4e38f, -2.5e-7f}) {
    // The text is read as a double, which for 0.1 is not the same number as the float 0.1f
    // widened. Narrowing it back to float gives the original value.
    const auto d = ConfigValue(ToText(RemoteData(f)), ConfigValue::Source::Default).AsDouble();
    ASSERT_TRUE(d);
    EXPECT_EQ(static_cast<float>(*d), f);
  }
}

}  // namespace
