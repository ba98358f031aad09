/*
 * Drives an AdManager through interstitial and rewarded requests and through the arrival of its
 * remote rules. Each test begins with an empty in-memory settings store made current, so rules
 * stored before the component is added stand for those of an earlier run. The remote tests write a
 * JSON file, point RemoteConfigManager at it and pump frames until the fetch is over, then compare
 * RemoteSettings with the file or the store. The address override is static, so those tests clear
 * it themselves before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "api/remote_config/remote_config_manager.h"
#include "api/remote_config/remote_test_support.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"
#include "kodo/settings/settings_store_extension.h"

using API::Ads::AdManager;
using API::Ads::AdsRemoteSetting;

namespace {

class AdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SettingsStore::SetCurrent(&store); }
  void TearDown() override { engine::SettingsStore::SetCurrent(nullptr); }
  engine::MemorySettingsStore store;
  // Declared after the store, so it is destroyed first and the scene's components go while the
  // store object still exists.
  engine::Runtime rt;
};

TEST_F(AdManagerTest, DevelopmentModeCompletesEveryFlow) {
  AdManager* ads = engine::SceneObject::Create("ads")->AddComponent<AdManager>();
  EXPECT_TRUE(ads->IsAOAShowed()) << "no app-open ad can show, so the start-up step is over";
  std::vector<std::string> calls;
  auto sub = AdManager::OnCallShowAds.Subscribe(
      [&](const std::string& type, const std::string& placement, bool has) {
        // Flattens one report to type:placement:has, so a single vector comparison checks content,
        // order and number of reports.
        calls.push_back(type + ":" + placement + ":" + (has ? "1" : "0"));
      });
  int closed = 0;
  ads->ShowFull("replay_stage", [&] { ++closed; });
  EXPECT_EQ(closed, 0) << "an interstitial completes on the next frame, never inside the call";
  rt.Frame(1.0f / 60.0f);
  EXPECT_EQ(closed, 1);
  // A second frame shows that the callback was used up by the first and does not fire again.
  rt.Frame(1.0f / 60.0f);
  EXPECT_EQ(closed, 1);
  bool rewarded = false;
  ads->ShowRewardedVideo("revive_neon_city_1", [&](bool ok) { rewarded = ok; });
  EXPECT_TRUE(rewarded);
  // Only the rewarded request is listed: in this mode ShowFull completes without raising
  // OnCallShowAds, and the rewarded one reports 0 for has although it pays out.
  EXPECT_EQ(calls, (std::vector<std::string>{"rewarded:revive_neon_city_1:0"}));
  AdManager::OnCallShowAds.Unsubscribe(sub);
}

TEST_F(AdManagerTest, InactiveManagerStillCompletesAnInterstitialRequest) {
  AdManager* ads = engine::SceneObject::Create("ads")->AddComponent<AdManager>();
  // An inactive manager cannot count on a next frame, so the callback has to run inside ShowFull;
  // no frame is run before the check below.
  ads->sceneObject().SetActive(false);
  int closed = 0;
  ads->ShowFull("ad_break", [&] { ++closed; });
  EXPECT_EQ(closed, 1);
}

TEST_F(AdManagerTest, RemoteRulesArriveAndAreKept) {
  AdsRemoteSetting stored;
  stored.TimeBetweenShowFull = 45;
  // Has to come before AddComponent, because the manager takes the stored rules when it is
  // created: 45 is expected with no frame run.
  KodoExtension::SettingsStoreExtension::SetValue("Settings", stored);
  AdManager* ads = engine::SceneObject::Create("ads")->AddComponent<AdManager>();
  EXPECT_EQ(ads->RemoteSettings.TimeBetweenShowFull, 45) << "the last known rules apply before the fetch";
  EXPECT_FALSE(ads->SettingComplete());

  // The key carries the rules as a JSON object, served from a file.
  const auto file =
      std::filesystem::temp_directory_path() / ("vl_ads_" + std::to_string(::getpid()) + ".json");
  // The process id in the file name keeps test processes running at the same time from overwriting
  // each other's file.
  std::ofstream(file) << R"({"test_android": {"TimeBetweenShowFull": 12, "MaxClickBanner": 1}})";
  API::RemoteConfig::RemoteConfigManager::SetAddressOverride("file://" + file.string());
  auto* remote =
      engine::SceneObject::Create("remote")->AddComponent<API::RemoteConfig::RemoteConfigManager>();
  // The fetch spans several frames, so the scene is pumped until it reports completion; the rules
  // are then 12 in place of the stored 45.
  ASSERT_TRUE(remotetest::PumpUntil(rt, [remote] { return remote->IsFetchedDatas(); }));
  EXPECT_TRUE(ads->SettingComplete());
  EXPECT_EQ(ads->RemoteSettings.TimeBetweenShowFull, 12);
  EXPECT_EQ(ads->RemoteSettings.MaxClickBanner, 1);
  // Reads the store again rather than the component: the fetched rules must have been written back
  // for the next run to start from them.
  const auto kept = KodoExtension::SettingsStoreExtension::GetValue<AdsRemoteSetting>("Settings", {});
  EXPECT_EQ(kept, ads->RemoteSettings);
  API::RemoteConfig::RemoteConfigManager::SetAddressOverride(std::nullopt);
  std::filesystem::remove(file);
}

TEST_F(AdManagerTest, ALongRemoteValueIsLoggedInShort) {
  const auto file =
      std::filesystem::temp_directory_path() / ("vl_ads_long_" + std::to_string(::getpid()) + ".json");
  // Here the value is a JSON string holding the rules as escaped text, not an object as in the
  // test above. The 5000 spaces before the closing brace are legal JSON whitespace, so the text
  // still parses to MaxClickFull 6 while being far too long to log whole.
  std::ofstream(file) << R"({"test_android": "{\"MaxClickFull\": 6)" << std::string(5000, ' ') << R"(}"})";
  API::RemoteConfig::RemoteConfigManager::SetAddressOverride("file://" + file.string());
  // Capturing starts before the manager exists, so the size limit below covers its creation as
  // well as the fetch.
  remotetest::LogLines log;
  AdManager* ads = engine::SceneObject::Create("ads")->AddComponent<AdManager>();
  auto* remote =
      engine::SceneObject::Create("remote")->AddComponent<API::RemoteConfig::RemoteConfigManager>();
  ASSERT_TRUE(remotetest::PumpUntil(rt, [remote] { return remote->IsFetchedDatas(); }));
  EXPECT_EQ(ads->RemoteSettings.MaxClickFull, 6);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, {"[Ad Manager] Key test_android: {\"MaxClickFull\": 6", "..."}),
            1);
  for (const auto& line : log.lines) EXPECT_LT(line.text.size(), 300u) << line.text.substr(0, 100);
  API::RemoteConfig::RemoteConfigManager::SetAddressOverride(std::nullopt);
  std::filesystem::remove(file);
}

TEST_F(AdManagerTest, AnAbsentRemoteValueKeepsTheRulesOfThePreviousRun) {
  AdsRemoteSetting stored;
  stored.MaxClickFull = 7;
  KodoExtension::SettingsStoreExtension::SetValue("Settings", stored);
  const auto file =
      std::filesystem::temp_directory_path() / ("vl_ads_empty_" + std::to_string(::getpid()) + ".json");
  // The file is valid but lacks the manager's key, so the fetch succeeds with nothing for it: the
  // settings still count as complete and the stored 7 stays.
  std::ofstream(file) << R"({"level_to_rate": 3})";
  API::RemoteConfig::RemoteConfigManager::SetAddressOverride("file://" + file.string());
  AdManager* ads = engine::SceneObject::Create("ads")->AddComponent<AdManager>();
  auto* remote =
      engine::SceneObject::Create("remote")->AddComponent<API::RemoteConfig::RemoteConfigManager>();
  ASSERT_TRUE(remotetest::PumpUntil(rt, [remote] { return remote->IsFetchedDatas(); }));
  EXPECT_TRUE(ads->SettingComplete());
  EXPECT_EQ(ads->RemoteSettings.MaxClickFull, 7);
  API::RemoteConfig::RemoteConfigManager::SetAddressOverride(std::nullopt);
  std::filesystem::remove(file);
}

}  // namespace
