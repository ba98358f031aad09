/*
 * Checks how SettingsStoreExtension maps bools, vectors, colours, dates and JSON records onto the
 * ints, floats and strings of a settings store. The tests compare both sides: the raw entry after
 * a Set call, and the value a Get call returns for entries written by hand. Absent entries give
 * the caller's default, and colour, date or record text that cannot be read does so too, with an
 * error naming the key. The calls work on whichever store is current, so the fixture installs one
 * before each test.
 */
#include "kodo/settings/settings_store_extension.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "engine/store/log_capture.h"
#include "engine/store/memory_settings_store.h"
#include "kodo/settings/json_date_time.h"

namespace {

using engine::Color;
using engine::DateTime;
using engine::DateTimeKind;
using engine::Vector3;
using KodoExtension::SettingsStoreExtension;
using testing_support::LogCapture;

// Sample record for the JSON tests. Its initializers matter: they fill in members missing from
// stored text.
struct Record {
  std::string name = "none";
  int count = 0;
  std::vector<float> values;
};
// Generates the to_json and from_json functions that nlohmann finds by argument lookup, so it has
// to stand in the same namespace as Record.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, name, count, values)
bool operator==(const Record& a, const Record& b) {
  return a.name == b.name && a.count == b.count && a.values == b.values;
}

// Detaches the store in TearDown, before the member is destroyed, so the static pointer is not
// left dangling.
class SettingsStoreExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SettingsStore::SetCurrent(&store); }
  void TearDown() override { engine::SettingsStore::SetCurrent(nullptr); }
  engine::MemorySettingsStore store;
};

TEST_F(SettingsStoreExtensionTest, BoolsAreOneOrZeroAndOnlyOneIsTrue) {
  SettingsStoreExtension::SetBool("t", true);
  SettingsStoreExtension::SetBool("f", false);
  EXPECT_EQ(store.GetInt("t", -1), 1);
  EXPECT_EQ(store.GetInt("f", -1), 0);

  struct Case {
    std::optional<int> stored;
    bool defaultValue;
    bool expected;
  };
  // The default counts only when nothing is stored. 2 and -1 read as false even with a default of
  // true, since just the exact value 1 means true.
  const Case cases[] = {{std::nullopt, true, true}, {std::nullopt, false, false},
                        {1, false, true},           {0, true, false},
                        {2, true, false},           {-1, true, false}};
  for (const Case& c : cases) {
    // Empties the store so that a case without a stored value really finds none.
    store.DeleteAll();
    if (c.stored) store.SetInt("flag", *c.stored);
    EXPECT_EQ(SettingsStoreExtension::GetBool("flag", c.defaultValue), c.expected)
        << "stored " << c.stored.value_or(-99) << ", default " << c.defaultValue;
  }
  // A string under the key is not an int: the default applies.
  store.SetString("flag", "1");
  EXPECT_FALSE(SettingsStoreExtension::GetBool("flag", false));
}

TEST_F(SettingsStoreExtensionTest, VectorComponentsFallBackOneByOne) {
  SettingsStoreExtension::SetVector3("pos", {1, 2, 3});
  // One vector occupies three float keys, the name plus _x, _y and _z.
  EXPECT_EQ(store.GetFloat("pos_x", 0), 1);
  EXPECT_EQ(store.GetFloat("pos_y", 0), 2);
  EXPECT_EQ(store.GetFloat("pos_z", 0), 3);
  EXPECT_EQ(SettingsStoreExtension::GetVector3("pos", {}), Vector3(1, 2, 3));

  // With only the x part present, y and z come from the default, giving (5, 8, 9).
  store.SetFloat("half_x", 5);
  EXPECT_EQ(SettingsStoreExtension::GetVector3("half", {7, 8, 9}), Vector3(5, 8, 9));
  EXPECT_EQ(SettingsStoreExtension::GetVector3("none", {7, 8, 9}), Vector3(7, 8, 9));
}

TEST_F(SettingsStoreExtensionTest, ColoursAreStoredAsEightHexDigits) {
  SettingsStoreExtension::SetColor("tint", Color(1, 0.5f, 0, 0.2f));
  EXPECT_EQ(store.GetString("tint", ""), "#FF800033");
  const Color back = SettingsStoreExtension::GetColor("tint", Color::Black());
  // Storing rounds to bytes: 0.5 becomes 80 hex, or 128, and 0.2 becomes 33 hex, or 51. The colour
  // read back is therefore 128/255, not the 0.5 that was set.
  EXPECT_EQ(back, Color(1, 128 / 255.0f, 0, 51 / 255.0f));

  EXPECT_EQ(SettingsStoreExtension::GetColor("absent", Color::Green()), Color::Green());
  store.SetString("named", "navy");
  // Reading also accepts colour names, though SetColor writes hex.
  EXPECT_EQ(SettingsStoreExtension::GetColor("named", Color::Green()), Color(0, 0, 128 / 255.0f, 1));

  LogCapture log;
  store.SetString("broken", "#12345Z");
  EXPECT_EQ(SettingsStoreExtension::GetColor("broken", Color::Green()), Color::Green());
  EXPECT_TRUE(log.HasError({"\"broken\"", "#12345Z"}));
}

TEST_F(SettingsStoreExtensionTest, DatesAreStoredAsJsonWithTheirPackedValue) {
  const DateTime utc(2024, 5, 6, 7, 8, 9, DateTimeKind::Utc);
  SettingsStoreExtension::SetDateTime("when", utc);
  EXPECT_EQ(store.GetString("when", ""), "{\"value\":" + std::to_string(utc.ToBinary()) + "}");
  const DateTime back = SettingsStoreExtension::GetDateTime("when", DateTime());
  EXPECT_EQ(back, utc);
  // The kind travels inside the packed number, so it is checked apart from the date itself.
  EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

  const DateTime local = DateTime::Now();
  SettingsStoreExtension::SetDateTime("local", local);
  EXPECT_EQ(SettingsStoreExtension::GetDateTime("local", DateTime()), local);
  EXPECT_EQ(SettingsStoreExtension::GetDateTime("local", DateTime()).Kind(), DateTimeKind::Local);

  const DateTime fallback(1999, 1, 1);
  EXPECT_EQ(SettingsStoreExtension::GetDateTime("absent", fallback), fallback);
  store.SetString("empty", "");
  EXPECT_EQ(SettingsStoreExtension::GetDateTime("empty", fallback), fallback);
}

TEST_F(SettingsStoreExtensionTest, UnreadableDatesGiveTheDefaultAndALogLine) {
  const DateTime fallback(1999, 1, 1);
  // Each text fails in its own way: no JSON, no "value" member, not an object, a fraction, a
  // string, a number beyond the signed 64-bit range, ticks one past the maximum, and a cut-off
  // object.
  const std::string unreadable[] = {
      "not json",
      "{}",
      "[1]",
      "{\"value\":1.5}",
      "{\"value\":\"5\"}",
      "{\"value\":18446744073709551615}",
      "{\"value\":" + std::to_string(DateTime::kMaxTicks + 1) + "}",
      "{\"value\":1",
  };
  for (const std::string& text : unreadable) {
    // A fresh capture for each text keeps an error logged for an earlier one from satisfying the
    // check.
    LogCapture log;
    store.SetString("when", text);
    EXPECT_EQ(SettingsStoreExtension::GetDateTime("when", fallback), fallback) << text;
    EXPECT_TRUE(log.HasError({"\"when\""})) << text;
  }
  // Extra members do not matter.
  store.SetString("when", "{\"value\":0,\"note\":1}");
  // Zero unpacks to the default DateTime, which differs from the 1999 fallback, so the text was
  // really read.
  EXPECT_EQ(SettingsStoreExtension::GetDateTime("when", fallback), DateTime());
}

TEST_F(SettingsStoreExtensionTest, RecordsRoundTripAsJsonByMemberName) {
  const Record r{"fly", 3, {0.5f, 2}};
  SettingsStoreExtension::SetValue("rec", r);
  // Parsing the stored text keeps the check independent of member order and number formatting.
  const auto json = nlohmann::json::parse(store.GetString("rec", ""));
  EXPECT_EQ(json.at("name"), "fly");
  EXPECT_EQ(json.at("count"), 3);
  EXPECT_EQ(SettingsStoreExtension::GetValue("rec", Record{}), r);

  const Record fallback{"fallback", -1, {}};
  EXPECT_EQ(SettingsStoreExtension::GetValue("absent", fallback), fallback);
  // Members missing from the text take the record's own defaults.
  store.SetString("partial", "{\"count\":4}");
  // The name becomes "none" from Record's initializer, not "fallback": the caller's default
  // replaces a whole record and does not fill gaps.
  EXPECT_EQ(SettingsStoreExtension::GetValue("partial", fallback), (Record{"none", 4, {}}));
}

TEST_F(SettingsStoreExtensionTest, UnreadableOrUnwritableRecordsAreLoggedNotLost) {
  const Record fallback{"fallback", -1, {}};
  // Truncated text, a wrong member type, a bare number and an object in place of an array. One bad
  // member rejects the whole record, so no half-filled result comes back.
  for (const char* text : {"{", "{\"count\":\"many\"}", "42", "{\"values\":{}}"}) {
    LogCapture log;
    store.SetString("rec", text);
    EXPECT_EQ(SettingsStoreExtension::GetValue("rec", fallback), fallback) << text;
    EXPECT_TRUE(log.HasError({"\"rec\""})) << text;
  }

  // Text that is not UTF-8 cannot be written as JSON: the old value stays.
  SettingsStoreExtension::SetValue("rec", Record{"kept", 1, {}});
  LogCapture log;
  // The byte FF cannot occur in UTF-8, so serializing fails. The text has to be built before the
  // store is touched, or the old record would be gone.
  SettingsStoreExtension::SetValue("rec", Record{"bad \xFF byte", 2, {}});
  EXPECT_TRUE(log.HasError({"\"rec\""}));
  EXPECT_EQ(SettingsStoreExtension::GetValue("rec", fallback).name, "kept");
}

TEST_F(SettingsStoreExtensionTest, ReadsTheCurrentStoreAtEveryCall) {
  SettingsStoreExtension::SetBool("flag", true);
  engine::MemorySettingsStore other;
  // The new store is empty, so the flag reads as its default, and the next write lands there.
  // Switching back finds the first store's true unchanged.
  engine::SettingsStore::SetCurrent(&other);
  EXPECT_FALSE(SettingsStoreExtension::GetBool("flag", false));
  SettingsStoreExtension::SetBool("flag", false);
  engine::SettingsStore::SetCurrent(&store);
  EXPECT_TRUE(SettingsStoreExtension::GetBool("flag", false));
  EXPECT_EQ(other.GetInt("flag", -1), 0);
}

}  // namespace
