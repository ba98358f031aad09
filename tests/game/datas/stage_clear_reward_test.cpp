// What clearing a stage stores: the screen's skin point and rating count on every second stage,
// otherwise the next vehicle's point.
#include "game/datas/stage_clear_reward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/datas/data_manager_s.h"
#include "game/install.h"
#include "kodo/core/game_extensions.h"
#include "kodo/settings/player_datas.h"

namespace {

// Works on two records built in memory instead of loaded assets, which is enough because progress
// and flags are kept in the store by ID. Each test passes them to StageClearProgress::Advance as
// the next skin or vehicle, or null where none is left, and checks the returned reward against
// what was stored.
class StageClearRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    // The rating tests change LevelToRate and UseRate on this component, so a pointer to it is
    // kept.
    remote = engine::SceneObject::Create("Remote")->AddComponent<AppRemoteDatasS>();
    rateToken = KodoExtension::GameExtensions::OnShowRateGUI.Subscribe([this] { ++rateScreens; });
    // The IDs become part of the store keys and must differ, or skin and vehicle would share one
    // progress count.
    skin.ID = "skin";
    // With a total of 2, one point is half the way and the second one unlocks.
    skin.TotalUnlockProgress = 2;
    bike.ID = "bike";
    bike.TotalUnlockProgress = 2;
  }
  void TearDown() override {
    // The handler increments a member of this fixture, so it must not outlive it.
    KodoExtension::GameExtensions::OnShowRateGUI.Unsubscribe(rateToken);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  engine::MemorySettingsStore store;
  engine::Runtime rt;
  AppRemoteDatasS* remote = nullptr;
  SkinDataS skin;
  VehicleDataS bike;
  int rateScreens = 0;
  engine::Subscription rateToken;
};

TEST_F(StageClearRewardTest, EverySecondStageEarnsTheScreenAndTheSkinPointOtherwiseTheVehicleGainsOne) {
  // The table is written for an interval of 2; a different constant stops the build here instead
  // of producing puzzling failures in the rows.
  static_assert(DataManagerS::UnlockInterval == 2);
  struct Case {
    const char* what;
    int unlockedCount;
    bool withSkin, withBike;
    bool screen;
    int skinPoints, bikePoints;
  };
  const Case cases[] = {
      {"odd count: the vehicle's point", 1, true, true, false, 0, 1},
      {"even count: the screen and the skin's point", 2, true, true, true, 1, 0},
      {"even count, every skin unlocked: the screen shows the vehicle", 4, false, true, true, 0, 0},
      {"even count, nothing locked: no screen", 2, false, false, false, 0, 0},
      {"odd count, no locked vehicle: nothing", 3, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The records and the store are shared by all rows, so points left from one row would add to
    // the next.
    skin.SetUnlockProgress(0);
    bike.SetUnlockProgress(0);
    StageClearProgress::SetScreenCount(0);
    const StageClearReward reward = StageClearProgress::Advance(c.unlockedCount, c.withBike ? &bike : nullptr,
                                                                c.withSkin ? &skin : nullptr);
    EXPECT_EQ(reward.earnsScreen, c.screen);
    // The reward names a skin only when one gained a point, but names the vehicle whenever one was
    // passed in, even if its progress did not move.
    EXPECT_EQ(reward.skin, c.skinPoints ? &skin : nullptr);
    EXPECT_EQ(reward.bike, c.withBike ? &bike : nullptr) << "the screen shows the next vehicle";
    EXPECT_EQ(skin.UnlockProgress(), c.skinPoints);
    EXPECT_EQ(bike.UnlockProgress(), c.bikePoints);
    EXPECT_EQ(StageClearProgress::ScreenCount(), c.screen ? 1 : 0);
    if (c.skinPoints) {
      // The reward carries the progress before and after the point: 0 of 2, then 1 of 2, which is
      // 0.5.
      EXPECT_FLOAT_EQ(reward.skinFrom, 0.0f);
      EXPECT_FLOAT_EQ(reward.skinTo, 0.5f);
    }
  }
}

TEST_F(StageClearRewardTest, TheLastPointUnlocksTheItemOnce) {
  int unlocks = 0;
  auto token = LockedFeatureData::OnUnlocked.Subscribe([&](const std::string&) { ++unlocks; });
  // One point short of the total of 2, so the single even count below completes it.
  skin.SetUnlockProgress(1);
  StageClearReward reward = StageClearProgress::Advance(2, nullptr, &skin);
  EXPECT_TRUE(reward.skinUnlocked);
  EXPECT_TRUE(skin.IsUnlocked());
  EXPECT_FALSE(skin.IsOwned()) << "claimed on the screen, for an ad";

  bike.SetUnlockProgress(0);
  // Count 1 is odd and brings bike to 1 of 2; count 3 adds the second point, and only then is it
  // unlocked.
  reward = StageClearProgress::Advance(1, &bike, nullptr);
  EXPECT_FALSE(reward.bikeUnlocked);
  EXPECT_FALSE(bike.IsUnlocked());
  reward = StageClearProgress::Advance(3, &bike, nullptr);
  EXPECT_TRUE(reward.bikeUnlocked);
  EXPECT_TRUE(bike.IsUnlocked());
  // One notification for the skin and one for the vehicle: the first vehicle point must not raise
  // any.
  EXPECT_EQ(unlocks, 2);
  LockedFeatureData::OnUnlocked.Unsubscribe(token);
}

TEST_F(StageClearRewardTest, RatingIsRequestedAtTheSecondAndSixthScreenEarned) {
  remote->LevelToRate = 2;
  std::vector<int> ratedAt;
  for (int screen = 1; screen <= 7; ++screen) {
    const int before = rateScreens;
    // Counts 2, 4, up to 14 earn screens 1 to 7, so `screen` matches the stored screen count.
    StageClearProgress::Advance(2 * screen, &bike, &skin);
    // The request is raised during the call, so a higher counter right after it belongs to this
    // screen.
    if (rateScreens > before) ratedAt.push_back(screen);
    StageClearProgress::Advance(2 * screen + 1, &bike, &skin);  // an odd count never counts
  }
  EXPECT_EQ(ratedAt, (std::vector<int>{2, 6}));
  // Fourteen calls were made, but only the seven with an even count are stored as screens.
  EXPECT_EQ(store.GetInt("clear_stage_open_count", -1), 7);

  // The rate count starts again from 0, so the missing requests below come from the rated flag and
  // not from the count.
  KodoExtension::PlayerDatas::SetRateCount(0);
  KodoExtension::PlayerDatas::SetIsRatedApp(true);
  StageClearProgress::Advance(2, &bike, &skin);
  StageClearProgress::Advance(2, &bike, &skin);
  // Still the two requests from screens 2 and 6; neither of the two further screens adds one.
  EXPECT_EQ(rateScreens, 2) << "a rated app is not asked again";

  KodoExtension::PlayerDatas::SetIsRatedApp(false);
  KodoExtension::PlayerDatas::SetRateCount(0);
  // The app is marked as not rated again, which leaves the remote switch as the reason the rate
  // count stays at 0.
  remote->UseRate = false;
  StageClearProgress::Advance(2, &bike, &skin);
  EXPECT_EQ(KodoExtension::PlayerDatas::RateCount(), 0) << "rating switched off remotely";
}

}  // namespace
