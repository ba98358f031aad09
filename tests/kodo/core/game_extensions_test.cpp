/*
 * Checks the game-level helpers: the first launch of a day, start-up settings, when the rating
 * screen opens, the store page address and the simplified product name. The helpers keep static
 * state and save through the current settings store, so the fixture gives each test a fresh memory
 * store and a recording URL opener, and undoes both afterwards.
 */
#include "kodo/core/game_extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/store/log_capture.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/temp_dir.h"
#include "kodo/install.h"
#include "kodo/settings/player_datas.h"

namespace {

using engine::Application;
using engine::DateTime;
using KodoExtension::GameExtensions;
using KodoExtension::PlayerDatas;

class GameExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KodoExtension::Install();  // the store page address is an authored asset
    engine::SettingsStore::SetCurrent(&store);
    GameExtensions::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    GameExtensions::OnShowRateGUI.Subscribe([this] { ++rateScreens; });
    // A static flag that would otherwise carry over from an earlier test.
    GameExtensions::IsFirstSessionInDay = false;
  }
  // The store is a fixture member, and the opener and the rating subscriber capture this fixture.
  // They must be detached before it is destroyed, or the static state would point to freed memory.
  void TearDown() override {
    engine::SettingsStore::SetCurrent(nullptr);
    GameExtensions::SetUrlOpener(nullptr);
    GameExtensions::OnShowRateGUI.Clear();
    Application::SetIdentity("", "");
    Application::SetScreenRefreshRate(60);
  }

  // The start hook runs in the game's runtime, which keeps the frame-rate target and screen sleep.
  engine::Runtime rt;
  engine::MemorySettingsStore store;
  std::vector<std::string> opened;
  int rateScreens = 0;
};

TEST_F(GameExtensionsTest, FirstLaunchOfTheDayIsCountedOncePerCalendarDay) {
  struct Launch {
    DateTime now;
    bool first;
    int dayLogin;
  };
  // The rows run in order against one store, so each result depends on the row before it. Calendar
  // dates decide, not elapsed hours: two seconds across midnight start a new day.
  const Launch launches[] = {
      {DateTime(2025, 3, 4, 23, 0), true, 1},  // first launch ever
      {DateTime(2025, 3, 4, 23, 59, 59), false, 1},
      {DateTime(2025, 3, 5, 0, 0, 1), true, 2},  // just past midnight
      {DateTime(2025, 3, 5, 12, 0), false, 2},
      {DateTime(2025, 4, 1, 8, 0), true, 3},   // a later month
      {DateTime(2026, 1, 1, 8, 0), true, 4},   // a later year
      {DateTime(2026, 1, 1, 7, 0), false, 4},  // clock moved back on the same day
  };
  for (const Launch& l : launches) {
    SCOPED_TRACE(l.now.ToString());
    GameExtensions::CheckFirstSession(l.now);
    EXPECT_EQ(GameExtensions::IsFirstSessionInDay, l.first);
    EXPECT_EQ(PlayerDatas::DayLogin(), l.dayLogin);
    EXPECT_EQ(PlayerDatas::LastTimeLogin(), l.now);  // stored on every launch
  }
}

TEST_F(GameExtensionsTest, StartHookSetsFrameRateScreenAndFirstSession) {
  // Differs from the 60 that TearDown sets, so a fixed frame-rate target of 60 would fail.
  Application::SetScreenRefreshRate(120);
  testing_support::LogCapture log;
  GameExtensions::OnGameStart();
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, {"<color=#00FF00>KodoExtension init game</color>"}));
  EXPECT_EQ(Application::targetFrameRate(), 120);
  EXPECT_TRUE(Application::keepScreenOn());
  EXPECT_TRUE(GameExtensions::IsFirstSessionInDay);
  EXPECT_EQ(PlayerDatas::DayLogin(), 1);
  // The start hook takes no time argument, so the test can check just that some login time was
  // stored.
  EXPECT_NE(PlayerDatas::LastTimeLogin(), DateTime());
}

TEST_F(GameExtensionsTest, RatingScreenOpensOnTheFirstAndFifthCallOnly) {
  std::vector<int> shownAt;
  for (int call = 1; call <= 7; ++call) {
    // The count goes up on every call, so the change in rateScreens is what tells which calls
    // opened the screen.
    const int before = rateScreens;
    GameExtensions::RateApp();
    EXPECT_EQ(PlayerDatas::RateCount(), call);
    if (rateScreens > before) shownAt.push_back(call);
  }
  EXPECT_EQ(shownAt, (std::vector<int>{1, 5}));
}

TEST_F(GameExtensionsTest, NoRatingScreenOnceTheStorePageWasOpened) {
  // The space in the identifier must arrive in the address as %20.
  Application::SetIdentity("Vault Line", "com.example.vault line");
  GameExtensions::RateApp();
  ASSERT_EQ(rateScreens, 1);
  GameExtensions::OpenGoogleStore();
  EXPECT_TRUE(PlayerDatas::IsRatedApp());
  EXPECT_EQ(
      opened,
      (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.vault%20line"}));
  // These calls include the fifth, which would open the screen again if the app did not count as
  // rated.
  for (int call = 2; call <= 6; ++call) GameExtensions::RateApp();
  EXPECT_EQ(PlayerDatas::RateCount(), 6);
  EXPECT_EQ(rateScreens, 1);  // the fifth call stayed silent
}

TEST_F(GameExtensionsTest, StorePageFailureIsLoggedButStillCountsAsRated) {
  GameExtensions::SetUrlOpener([](const std::string&) { return false; });
  Application::SetIdentity("Vault Line", "com.example.vaultline");
  testing_support::LogCapture log;
  GameExtensions::OpenGoogleStore();
  EXPECT_TRUE(PlayerDatas::IsRatedApp());
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, {"id=com.example.vaultline"}));
}

TEST_F(GameExtensionsTest, StorePageAddressComesFromItsAssetAndAMissingOneOpensNothing) {
  testing_support::TempDir assets;
  // The resource root is shared state, so it is remembered here and put back at the end. The
  // checks in between are EXPECT, so a failed one does not skip the restore.
  const std::string previous = engine::Resources::root();
  engine::Resources::SetRoot(assets.path());
  std::filesystem::create_directories(assets / "Datas/Configs");
  // The {0} in the format stands for the application identifier.
  std::ofstream(assets / "Datas/Configs/StorePage.json")
      << R"({"type": "StorePageConfig", "urlFormat": "https://apps.example.org/{0}/rate"})";
  Application::SetIdentity("Vault Line", "com.example.vaultline");
  EXPECT_EQ(GameExtensions::StorePageUrl(), "https://apps.example.org/com.example.vaultline/rate");

  // Drops what is already loaded, so that the removed file has to be looked up again.
  engine::Resources::Get().UnloadAll();
  std::filesystem::remove(assets / "Datas/Configs/StorePage.json");
  testing_support::LogCapture log;
  GameExtensions::OpenGoogleStore();
  EXPECT_TRUE(PlayerDatas::IsRatedApp()) << "the answer still counts";
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, {"Datas/Configs/StorePage"}));
  engine::Resources::SetRoot(previous);
}

TEST_F(GameExtensionsTest, ProductNameSimplified) {
  Application::SetIdentity("Vault Line  Racing 3D", "x");
  // Each space becomes its own underscore, so the double space gives two. Letters turn to lower
  // case and digits stay.
  EXPECT_EQ(GameExtensions::ProductNameSimplified(), "vault_line__racing_3d");
}

}  // namespace
