/*
 * Checks how an ads settings record is read from and written to the settings store as JSON text.
 * Read puts raw text under the key and asks for the typed record, so a test controls exactly what
 * the parser meets. Text with a bad field must give back the caller's fallback whole, whereas a
 * readable record fills its absent fields from the record's own defaults. The last part writes a
 * record and reads it back equal.
 */
#include "api/ads/ads_remote_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "api/remote_config/remote_test_support.h"
#include "engine/store/memory_settings_store.h"
#include "kodo/settings/settings_store_extension.h"

namespace {

using API::Ads::AdsRemoteSetting;
using KodoExtension::SettingsStoreExtension;

class AdsRemoteSettingTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SettingsStore::SetCurrent(&store); }
  void TearDown() override { engine::SettingsStore::SetCurrent(nullptr); }

  /// The record read back from `text` stored under "Settings", with `fallback` as the default.
  AdsRemoteSetting Read(const std::string& text, const AdsRemoteSetting& fallback) {
    store.SetString("Settings", text);
    return SettingsStoreExtension::GetValue<AdsRemoteSetting>("Settings", fallback);
  }

  engine::MemorySettingsStore store;
};

// A field out of range or of the wrong type refuses the whole record, naming the field; before,
// 1e300 for an int was an undefined conversion and 3000000000 wrapped around.
TEST_F(AdsRemoteSettingTest, AFieldOutOfRangeOrOfTheWrongTypeRefusesTheRecord) {
  AdsRemoteSetting fallback;
  // Marks the fallback, so that getting it back can be told from getting a default-constructed
  // record.
  fallback.MaxClickFull = 9;
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"TimeBetweenShowFull":1e300})", "TimeBetweenShowFull"},
      {R"({"TimeBetweenShowFull":-1e300})", "TimeBetweenShowFull"},
      {R"({"MaxClickBanner":3000000000})", "MaxClickBanner"},
      {R"({"MaxClickBanner":18446744073709551615})", "MaxClickBanner"},
      {R"({"MaxClickBanner":-2147483649})", "MaxClickBanner"},
      {R"({"MaxClickVideo":2147483648.0})", "MaxClickVideo"},
      {R"({"MaxClickVideo":2.5})", "MaxClickVideo"},
      {R"({"MaxClickVideo":"3"})", "MaxClickVideo"},
      {R"({"MaxClickVideo":true})", "MaxClickVideo"},
      {R"({"MaxTimeLoadAOAInStart":1e300})", "MaxTimeLoadAOAInStart"},
      {R"({"MaxTimeLoadAOAInStart":null})", "MaxTimeLoadAOAInStart"},
      {R"({"IsShowBanner":1})", "IsShowBanner"},
      {R"({"IsShowBanner":false,"SkipAOAInFirstTimeLogin":"yes"})", "SkipAOAInFirstTimeLogin"},
      {"[1,2]", "not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    remotetest::LogLines log;
    // Compares whole records, so a single field taken from the refused text would show.
    EXPECT_EQ(Read(c.text, fallback), fallback);
    EXPECT_TRUE(log.HasError({"Settings", c.field})) << "one line naming the key and the field";
  }
}

TEST_F(AdsRemoteSettingTest, ValuesInRangeReadAndAbsentOnesTakeTheDefaults) {
  AdsRemoteSetting fallback;
  fallback.MaxClickFull = 9;
  // Both int limits are accepted, 4.0 counts as the integer 4 because it has no fraction, and the
  // unknown key is skipped without refusing the record.
  const AdsRemoteSetting read = Read(
      R"({"TimeBetweenShowFull":2147483647,"MaxClickBanner":-2147483648,"MaxClickVideo":4.0,
          "MaxTimeLoadAOAInStart":7,"IsShowBanner":false,"Unknown":[1]})",
      fallback);
  EXPECT_EQ(read.TimeBetweenShowFull, 2147483647);
  // 2147483648 does not fit an int, so the literal has a wider type and the int read is widened
  // for the comparison without loss.
  EXPECT_EQ(read.MaxClickBanner, -2147483648);
  EXPECT_EQ(read.MaxClickVideo, 4);
  EXPECT_EQ(read.MaxTimeLoadAOAInStart, 7.0f);
  EXPECT_FALSE(read.IsShowBanner);
  EXPECT_EQ(read.MaxClickFull, AdsRemoteSetting{}.MaxClickFull) << "an absent field is the record's default";

  // The stored form is unchanged: the member names as keys, read back equal.
  SettingsStoreExtension::SetValue("Settings", read);
  EXPECT_EQ(store.GetString("Settings").find("\"TimeBetweenShowFull\":2147483647") != std::string::npos,
            true);
  EXPECT_EQ(SettingsStoreExtension::GetValue<AdsRemoteSetting>("Settings", {}), read);
}

}  // namespace
