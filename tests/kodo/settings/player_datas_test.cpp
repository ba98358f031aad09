/*
 * Checks that PlayerDatas keeps each setting in the current engine::SettingsStore and holds no
 * copy of its own. The tests write through PlayerDatas and inspect the raw keys, then change the
 * store directly and read back through PlayerDatas. A second store that refuses ints shows that
 * the vibration event carries what a fresh read returns, not what the caller asked for.
 */
#include "kodo/settings/player_datas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/store/memory_settings_store.h"

namespace {

using engine::DateTime;
using KodoExtension::PlayerDatas;

// The current store and the callback list are static, so they outlive a test. TearDown detaches
// the store before the fixture destroys it and drops subscribers, whose lambdas refer to locals of
// the finished test.
class PlayerDatasTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SettingsStore::SetCurrent(&store); }
  void TearDown() override {
    engine::SettingsStore::SetCurrent(nullptr);
    PlayerDatas::OnChangeVibrateSettingCallback.Clear();
  }
  engine::MemorySettingsStore store;
};

TEST_F(PlayerDatasTest, DefaultsWhenNothingIsStored) {
  EXPECT_TRUE(PlayerDatas::CanVibrate());
  EXPECT_FALSE(PlayerDatas::IsRatedApp());
  EXPECT_EQ(PlayerDatas::RateCount(), 0);
  EXPECT_EQ(PlayerDatas::LastTimeLogin(), DateTime(1, 1, 1));
  EXPECT_EQ(PlayerDatas::DayLogin(), 0);
}

TEST_F(PlayerDatasTest, PropertiesLiveUnderTheirKeys) {
  PlayerDatas::SetCanVibrate(false);
  PlayerDatas::SetIsRatedApp(true);
  PlayerDatas::SetRateCount(3);
  PlayerDatas::SetDayLogin(12);
  const DateTime login(2025, 3, 4, 5, 6, 7, engine::DateTimeKind::Utc);
  PlayerDatas::SetLastTimeLogin(login);

  // The -1 default tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt("can_vibrate", -1), 0);
  EXPECT_EQ(store.GetInt("is_rated_app", -1), 1);
  EXPECT_EQ(store.GetInt("rate_count", -1), 3);
  EXPECT_EQ(store.GetInt("day_login", -1), 12);
  EXPECT_EQ(store.GetString("last_time_login", ""), "{\"value\":" + std::to_string(login.ToBinary()) + "}");

  // Nothing is cached: a change made in the store shows at once.
  store.SetInt("rate_count", 8);
  store.SetInt("can_vibrate", 1);
  EXPECT_EQ(PlayerDatas::RateCount(), 8);
  EXPECT_TRUE(PlayerDatas::CanVibrate());
  EXPECT_EQ(PlayerDatas::LastTimeLogin(), login);
}

// Accepts everything except ints, to show what the vibration event reports.
class IntRejectingStore : public engine::SettingsStore {
 public:
  int GetInt(std::string_view k, int d) const override { return inner.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return inner.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override {
    return inner.GetString(k, d);
  }
  // Reports failure and leaves the inner store as it was, while reads still pass through.
  bool SetInt(std::string_view, int) override { return false; }
  bool SetFloat(std::string_view k, float v) override { return inner.SetFloat(k, v); }
  bool SetString(std::string_view k, std::string_view v) override { return inner.SetString(k, v); }
  bool HasKey(std::string_view k) const override { return inner.HasKey(k); }
  bool DeleteKey(std::string_view k) override { return inner.DeleteKey(k); }
  bool DeleteAll() override { return inner.DeleteAll(); }
  engine::MemorySettingsStore inner;
};

TEST_F(PlayerDatasTest, VibrationEventCarriesTheValueReadBack) {
  std::vector<bool> seen;
  PlayerDatas::OnChangeVibrateSettingCallback.Subscribe([&seen](bool on) { seen.push_back(on); });
  PlayerDatas::SetCanVibrate(false);
  PlayerDatas::SetCanVibrate(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  // When the write does not land, subscribers hear what the store really holds.
  IntRejectingStore rejecting;
  // Written to the inner store directly, because the wrapper would refuse it.
  rejecting.inner.SetInt("can_vibrate", 1);
  engine::SettingsStore::SetCurrent(&rejecting);
  seen.clear();
  // The write of false is refused, the read back still finds 1, and so the event says true.
  PlayerDatas::SetCanVibrate(false);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

}  // namespace
