// Behaviour every settings store shares, run against each implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/store/memory_settings_store.h"
#include "engine/store/sqlite_settings_store.h"
#include "engine/store/temp_dir.h"

namespace {

using engine::SettingsStore;

// Gives a store that lives in memory, so it needs no directory.
struct MemoryFactory {
  std::unique_ptr<SettingsStore> Make() { return std::make_unique<engine::MemorySettingsStore>(); }
};

// Owns the directory that holds the database file. Open can return null, which SetUp turns into a
// fatal failure, so no test body runs without a store.
struct SqliteFactory {
  testing_support::TempDir dir;
  std::unique_ptr<SettingsStore> Make() { return engine::SqliteSettingsStore::Open(dir / "settings.db"); }
};

// Each test gets a new factory and a new store, so keys written by one test are not seen by
// another.
template <typename Factory>
class SettingsStoreContract : public ::testing::Test {
 protected:
  void SetUp() override {
    store = factory.Make();
    ASSERT_NE(store, nullptr);
  }
  // Declared before the store so that it is destroyed after it: the database is closed before its
  // directory goes.
  Factory factory;
  std::unique_ptr<SettingsStore> store;
};

using Implementations = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(SettingsStoreContract, Implementations);

TYPED_TEST(SettingsStoreContract, AbsentKeysReadAsTheDefault) {
  // The fixture depends on the type parameter, so its members must be reached through this->.
  SettingsStore& s = *this->store;
  EXPECT_EQ(s.GetInt("missing", 7), 7);
  EXPECT_EQ(s.GetFloat("missing", 0.25f), 0.25f);
  EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
  // Also shows that the three reads above did not create the key with their defaults.
  EXPECT_FALSE(s.HasKey("missing"));
}

TYPED_TEST(SettingsStoreContract, ValuesRoundTripExactly) {
  SettingsStore& s = *this->store;
  const int ints[] = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (int v : ints) {
    ASSERT_TRUE(s.SetInt("i", v));
    // The default is none of the values tested, so a read that falls back to it is noticed.
    EXPECT_EQ(s.GetInt("i", 12345), v);
  }
  const float floats[] = {0.0f,
                          -0.0f,
                          0.1f,
                          -1e-38f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity()};
  for (float v : floats) {
    ASSERT_TRUE(s.SetFloat("f", v));
    const float back = s.GetFloat("f", 12345.0f);
    EXPECT_EQ(back, v);
    // -0.0f == 0.0f, so equality alone would accept a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  // NaN is not equal to itself, so it cannot go through the loop above.
  ASSERT_TRUE(s.SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(s.GetFloat("f", 1.0f)));

  // The length 10 counts the zero byte (3 + 1 + 6); without it the string would end at "nul".
  const std::string strings[] = {
      "", "plain", "连接 断线", std::string("nul\0inside", 10), std::string(100000, 'x'), "{\"value\":1}"};
  for (const std::string& v : strings) {
    ASSERT_TRUE(s.SetString("s", v));
    EXPECT_EQ(s.GetString("s", "default"), v);
  }
}

TYPED_TEST(SettingsStoreContract, ReadingAnotherTypeGivesTheDefault) {
  SettingsStore& s = *this->store;
  s.SetInt("k", 3);
  // No conversion takes place: the int 3 is read neither as 3.0f nor as "3".
  EXPECT_EQ(s.GetFloat("k", 9.5f), 9.5f);
  EXPECT_EQ(s.GetString("k", "d"), "d");
  // A write of another type replaces the value and its type.
  s.SetString("k", "3");
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetString("k", "d"), "3");
  s.SetFloat("k", 3.0f);
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetString("k", "d"), "d");
  EXPECT_EQ(s.GetFloat("k", 0), 3.0f);
}

TYPED_TEST(SettingsStoreContract, KeysAreExactText) {
  SettingsStore& s = *this->store;
  // Quotes and SQL in a key are part of the key, nothing more.
  const std::string tricky = "x'); DROP TABLE settings; --";
  s.SetInt(tricky, 1);
  s.SetInt("X", 2);
  s.SetInt("", 3);
  s.SetInt("INVENTORY_QUANTITIESfly", 4);
  EXPECT_EQ(s.GetInt(tricky, 0), 1);
  // Only "X" was written, so keys differ by case.
  EXPECT_EQ(s.GetInt("x", 0), 0);
  EXPECT_EQ(s.GetInt("X", 0), 2);
  EXPECT_EQ(s.GetInt("", 0), 3);
  // A key that is merely the start of a stored one does not match it.
  EXPECT_EQ(s.GetInt("INVENTORY_QUANTITIES", 0), 0);
  EXPECT_EQ(s.GetInt("INVENTORY_QUANTITIESfly", 0), 4);
}

TYPED_TEST(SettingsStoreContract, DeleteKeyAndDeleteAll) {
  SettingsStore& s = *this->store;
  s.SetInt("a", 1);
  s.SetString("b", "two");
  EXPECT_TRUE(s.HasKey("a"));
  EXPECT_TRUE(s.DeleteKey("a"));
  // The result tells whether the delete worked, not whether the key was there.
  EXPECT_TRUE(s.DeleteKey("never-there"));
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("a", -1), -1);
  EXPECT_TRUE(s.HasKey("b"));
  EXPECT_TRUE(s.DeleteAll());
  EXPECT_FALSE(s.HasKey("b"));
  s.SetInt("a", 5);
  EXPECT_EQ(s.GetInt("a", 0), 5);
}

}  // namespace
