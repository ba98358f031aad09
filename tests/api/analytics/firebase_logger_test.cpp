/*
 * Checks what FirebaseLogger reports to its subscribers and what it hands to the analytics
 * service, with both the service and the remote configuration replaced by fakes. An event reaches
 * OnLogEventCalled inside the LogEvent call, but the service only after the remote configuration's
 * first fetch is over, once the service has been set up; until then the logger holds it. The
 * fixture therefore keeps two records, sent for the subscribers' side and calls for the service's.
 * The fakes are installed through static hooks before a logger is added, and the fixture's
 * destructor puts the hooks back for the next test.
 */
#include "api/analytics/firebase_logger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ads/ad_manager.h"
#include "api/analytics/local_analytics_service.h"
#include "api/analytics/log_lines.h"
#include "api/remote_config/remote_config_manager.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/temp_dir.h"
#include "kodo/core/game_extensions.h"
#include "kodo/settings/player_datas.h"

namespace {

using API::Ads::AdInfo;
using API::Ads::AdManager;
using API::LogEvent::AnalyticsService;
using API::LogEvent::AnalyticsServiceConfig;
using API::LogEvent::FirebaseLogger;
using API::LogEvent::Parameter;
using API::RemoteConfig::RemoteConfigManager;
using Params = std::vector<Parameter>;

// What reached the analytics service, in order.
struct Call {
  std::string what;
  Params params;
  bool operator==(const Call&) const = default;
};
using Calls = std::vector<Call>;

// Turns each service call into a Call, so set-up steps and events land in one list and their
// relative order can be compared. The list is shared because the service is handed over as a
// unique_ptr: the test can still read it after the logger and its service are destroyed.
class FakeAnalytics final : public AnalyticsService {
 public:
  explicit FakeAnalytics(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  void SetAnalyticsCollectionEnabled(bool enabled) override {
    calls_->push_back({std::string("collection ") + (enabled ? "on" : "off"), {}});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    calls_->push_back({"user property", {Parameter(name, value)}});
  }
  void SetSessionTimeoutDuration(double seconds) override {
    calls_->push_back({"timeout", {Parameter("s", seconds)}});
  }
  void LogLoginEvent() override { calls_->push_back({"login", {}}); }
  void LogEvent(const std::string& name, const Params& params) override { calls_->push_back({name, params}); }

 private:
  std::shared_ptr<Calls> calls_;
};

// A remote configuration whose fetch completes (as failed: nothing is fetched) when the test says so.
class FakeRemoteConfig final : public API::RemoteConfig::RemoteConfigService {
 public:
  explicit FakeRemoteConfig(std::function<void(bool)>* pending) : pending_(pending) {}
  // This step and SetDefaults answer at once, so the fetch is the only step that waits for the
  // test.
  void CheckDependencies(std::function<void(bool, const std::string&)> done) override { done(true, ""); }
  void SetDefaults(const std::map<std::string, API::RemoteConfig::RemoteData>&,
                   std::function<void()> done) override {
    done();
  }
  // Parks the callback in the fixture's pendingFetch instead of answering. There is one slot, so a
  // second fetch before CompleteFetch would replace the first callback.
  void Fetch(double, std::function<void(bool)> done) override { *pending_ = std::move(done); }
  API::RemoteConfig::LastFetchStatus lastFetchStatus() const override {
    return API::RemoteConfig::LastFetchStatus::Failure;
  }
  void Activate(std::function<void(bool)> done) override { done(false); }
  std::vector<std::string> Keys() const override { return {}; }
  API::RemoteConfig::ConfigValue GetValue(std::string_view) const override { return {}; }

 private:
  std::function<void(bool)>* pending_;
};

// One event as a subscriber saw it: the name as given to LogEvent, before conversion, and the
// frame it was raised in.
struct Sent {
  std::string name;
  Params params;
  std::uint64_t frame;
};

class FirebaseLoggerTest : public ::testing::Test {
 protected:
  FirebaseLoggerTest() {
    engine::SettingsStore::SetCurrent(&store);
    // A static flag that would make a logger send player_login on its first frame; cleared so that
    // this event does not mix into the other tests.
    KodoExtension::GameExtensions::IsFirstSessionInDay = false;
    FirebaseLogger::SetServiceFactory([this](const AnalyticsServiceConfig& config) {
      // Keeps a copy of each configuration, so a test can check the upload address and data
      // directory although the fake uses neither.
      configs.push_back(config);
      return std::make_unique<FakeAnalytics>(calls);
    });
    RemoteConfigManager::SetServiceFactory(
        [this] { return std::make_unique<FakeRemoteConfig>(&pendingFetch); });
    subscription =
        FirebaseLogger::OnLogEventCalled.Subscribe([this](const std::string& name, const Params& p) {
          sent.push_back({name, p, engine::Time::frameCount()});
        });
  }
  ~FirebaseLoggerTest() override {
    FirebaseLogger::OnLogEventCalled.Unsubscribe(subscription);
    FirebaseLogger::SetServiceFactory(nullptr);
    FirebaseLogger::SetDataDirectory("");
    FirebaseLogger::SetUploadAddressOverride("");
    RemoteConfigManager::SetServiceFactory(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  // Adds a logger ready for its first frame. The component is added to an inactive object, and
  // activating it afterwards runs the creation step with showLog already set.
  FirebaseLogger* AddLogger(bool showLog = true) {
    engine::SceneObject* o = engine::SceneObject::Create("FirebaseLogger");
    o->SetActive(false);  // fields are set before the creation step, as a template would
    FirebaseLogger* logger = o->AddComponent<FirebaseLogger>();
    logger->showLog = showLog;
    o->SetActive(true);
    return logger;
  }
  RemoteConfigManager* AddRemoteConfig() {
    return engine::SceneObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  }
  // The remote configuration starts on its first frame; completes its fetch now.
  void CompleteFetch() {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(pendingFetch) << "no fetch was started";
    auto done = std::move(pendingFetch);
    // The slot is emptied before the callback runs, since a moved-from std::function has an
    // unspecified value and a fetch started by the callback has to find the slot free. Clearing it
    // afterwards would lose that new fetch.
    pendingFetch = nullptr;
    // Reports failure on purpose: the logger waits for the fetch to be over, not for it to
    // succeed.
    done(false);
  }
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const Sent& s : sent) names.push_back(s.name);
    return names;
  }

  analyticstest::LogLines log;
  engine::MemorySettingsStore store;
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  std::vector<AnalyticsServiceConfig> configs;
  std::function<void(bool)> pendingFetch;
  std::vector<Sent> sent;
  engine::Subscription subscription;
  engine::Runtime rt;  // last: its scene goes first, while the fakes still exist
};

TEST_F(FirebaseLoggerTest, EventsAreHeldUntilTheFirstFetchThenForwardedInOrderAfterTheServiceSetUp) {
  FirebaseLogger* logger = AddLogger();
  AddRemoteConfig();
  int readyCalls = 0;
  logger->WaitForFirebaseInit([&] { ++readyCalls; });

  FirebaseLogger::LogEvent("Use Shop-Item", Parameter("id", "skin_2"));
  rt.Frame(0.016f);
  FirebaseLogger::LogEvent("click_shop");
  rt.Frame(0.016f);
  // Subscribers see each call at once and with the name as given.
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"Use Shop-Item", "click_shop"}));
  EXPECT_TRUE(calls->empty());
  // Both events wait in the logger: one was logged before the first frame, the other between
  // frames.
  EXPECT_EQ(logger->heldEventCount(), 2u);
  EXPECT_EQ(readyCalls, 0);

  CompleteFetch();
  FirebaseLogger::LogEvent("preview", Parameter("id", "bike_1"));  // same frame as the fetch
  // The end of the fetch sends nothing by itself; the service is first called during the next
  // frame. The event logged in between joins the held ones, so it cannot overtake them.
  EXPECT_TRUE(calls->empty());
  rt.Frame(0.016f);

  // The four set-up calls come first, then the events in the order they were logged. Their names
  // are converted here, "Use Shop-Item" to use_shop_item, while the subscribers saw them
  // unchanged. The session timeout is 1800 seconds, or 30 minutes.
  const Calls expected = {
      {"collection on", {}},
      {"user property", {Parameter("sign_up_method", "Google")}},
      {"timeout", {Parameter("s", 1800.0)}},
      {"login", {}},
      {"use_shop_item", {Parameter("id", "skin_2")}},
      {"click_shop", {}},
      {"preview", {Parameter("id", "bike_1")}},
  };
  EXPECT_EQ(*calls, expected);
  EXPECT_EQ(readyCalls, 1);
  EXPECT_TRUE(log.AnyContains("[FirebaseLogger] Log event: use_shop_item (id: skin_2)"));

  // Once ready, events go straight through and late waiters run at once.
  FirebaseLogger::LogEvent("Show Select Skin");
  // No frame is run between the call and this check, so the event was forwarded directly instead
  // of being held.
  EXPECT_EQ(calls->back(), (Call{"show_select_skin", {}}));
  logger->WaitForFirebaseInit([&] { ++readyCalls; });
  EXPECT_EQ(readyCalls, 2);
}

TEST_F(FirebaseLoggerTest, WithoutAFetchNothingIsSentAndTheHeldEventsAreReportedAtTheEnd) {
  FirebaseLogger* logger = AddLogger();
  FirebaseLogger::LogEvent("player_die", Parameter("stage_id", "3"));
  // A second of frames passes with no remote configuration in the scene, so no fetch ever ends and
  // the logger never becomes ready.
  for (int i = 0; i < 10; ++i) rt.Frame(0.1f);
  EXPECT_FALSE(logger->IsFirebaseInited());
  engine::SceneObject::Destroy(&logger->sceneObject());
  rt.Frame(0.016f);
  // The service must get nothing even while the logger is being destroyed; the held event is only
  // counted in the log, here 1.
  EXPECT_TRUE(calls->empty());
  EXPECT_TRUE(log.AnyContains("1 events were never sent"));
}

TEST_F(FirebaseLoggerTest, WithNoLoggerInTheSceneTheEventIsDroppedWithAWarningNamingIt) {
  FirebaseLogger::LogEvent("rate_app", Parameter("star", "5"));
  // Subscribers hear of the event even without a logger, so the drop concerns the service only.
  EXPECT_EQ(SentNames(), std::vector<std::string>{"rate_app"});
  const auto warnings = log.With("dropped");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"rate_app\""), std::string::npos) << warnings[0];
}

TEST_F(FirebaseLoggerTest, EngagementThresholdsFollowRealTimeOnePerFrame) {
  struct Case {
    const char* label;
    float firstStep;
    std::vector<std::string> minutes;  // sent, in consecutive frames from the first
  };
  // 240 s is past the 3-minute mark (180 s) and short of the 5-minute one (300 s), so one event is
  // due. 601 s passes 180, 300, 480 and 600 s in a single step, so four are due at once and have
  // to go out on successive frames.
  const std::vector<Case> cases = {
      {"after 4 minutes", 240.0f, {"3"}},
      {"after 10 minutes", 601.0f, {"3", "5", "8", "10"}},
  };
  for (const Case& c : cases) {
    sent.clear();
    // A fresh runtime for each case, so its logger starts with no threshold passed.
    engine::Runtime run;
    engine::Time::SetTimeScale(0);  // paused game: real time still counts
    AddLogger(false);
    run.Frame(c.firstStep);
    // More frames than the three still needed by the longest case, so a repeated or extra event
    // would show. They add less than 0.1 s and reach no further threshold.
    for (int i = 0; i < 6; ++i) run.Frame(0.016f);

    std::vector<std::string> minutes;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      ASSERT_EQ(sent[i].name, "engagement_each_session") << c.label;
      ASSERT_EQ(sent[i].params.size(), 1u);
      EXPECT_EQ(sent[i].params[0].name, "minute");
      // The event at position i must come exactly i frames after the first: one a frame, with no
      // gaps.
      EXPECT_EQ(sent[i].frame, sent[0].frame + i) << c.label;
      // The minute is sent as text; std::get throws, and so fails the test, if the parameter holds
      // another type.
      minutes.push_back(std::get<std::string>(sent[i].params[0].value));
    }
    EXPECT_EQ(minutes, c.minutes) << c.label;
  }
}

TEST_F(FirebaseLoggerTest, MilestonesGoOnTheThirdDisplayedInterstitialAndRewardedOnly) {
  FirebaseLogger* logger = AddLogger(false);
  std::vector<std::size_t> interAt, rewardAt;
  for (int i = 1; i <= 4; ++i) {
    AdManager::OnInterShowed.Invoke();
    // The list is cleared only after a milestone is recognised, so an unexpected event stays in it
    // and fails the empty check after the loop.
    if (!sent.empty() && sent.back().name == "impdau_inter_passed") interAt.push_back(i), sent.clear();
    AdManager::OnVideoShowed.Invoke();
    if (!sent.empty() && sent.back().name == "impdau_reward_passed") rewardAt.push_back(i), sent.clear();
  }
  EXPECT_EQ(interAt, std::vector<std::size_t>{3});
  EXPECT_EQ(rewardAt, std::vector<std::size_t>{3});
  EXPECT_TRUE(sent.empty());
  // Counting goes on after the milestone, so it is the third showing itself that triggers the
  // event, not a count that stops at three.
  EXPECT_EQ(logger->interShowCount, 4);
  EXPECT_EQ(logger->rewardShowCount, 4);
}

TEST_F(FirebaseLoggerTest, AdReportsSendTheirEventsAndLogLines) {
  AddLogger();
  struct Case {
    std::function<void()> raise;
    std::string event;
    Params params;
    std::string logLine;
  };
  // The ad type is built into the event name, as in show_aoa_ads. The has flag is sent as the text
  // "True" or "False", and parameters are compared as a vector, so their order counts.
  const std::vector<Case> cases = {
      {[] { AdManager::OnCallShowAds.Invoke("interstitial", "replay_stage", true); },
       "show_interstitial_ads",
       {Parameter("has_ads", "True"), Parameter("placement", "replay_stage")},
       "Call show interstitial_ads at: replay_stage (Has ads: True)"},
      {[] { AdManager::OnCallShowAds.Invoke("aoa", "first_open", false); },
       "show_aoa_ads",
       {Parameter("has_ads", "False"), Parameter("placement", "first_open")},
       "Call show aoa_ads at: first_open (Has ads: False)"},
      {[] { AdManager::OnShowAdsSucess.Invoke("rewarded", "revive_3"); },
       "show_rewarded_ads_success",
       {Parameter("placement", "revive_3")},
       "Show rewarded_ads sucess at: revive_3"},
      {[] { AdManager::OnClickAds.Invoke("aoa", "app_unpause"); },
       "click_aoa_ads",
       {Parameter("placement", "app_unpause")},
       "Click aoa_ads at: app_unpause"},
  };
  for (const Case& c : cases) {
    sent.clear();
    log.lines.clear();
    c.raise();
    ASSERT_EQ(sent.size(), 1u) << c.event;
    EXPECT_EQ(sent[0].name, c.event);
    EXPECT_EQ(sent[0].params, c.params) << c.event;
    // Requires exactly one line with the whole text inside its colour tags, so a report logged
    // twice fails too.
    EXPECT_EQ(log.With("<color=#00FF00>[FirebaseLogger] " + c.logLine + "</color>").size(), 1u) << c.logLine;
  }

  sent.clear();
  AdInfo info;
  info.networkName = "AdNet";
  info.adUnitIdentifier = "unit-7";
  info.placement = "revive_3";
  info.adFormat = "REWARDED";
  info.revenue = 0.0042;
  info.mediationPlatform = "mediation";
  info.countryCode = "VN";
  AdManager::OnApplovinAdsRevenuePaid.Invoke(info);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "ad_impression");
  // The currency has no counterpart among the fields set above; the logger supplies it. The
  // revenue stays a number, unlike the text values around it.
  const Params expected = {
      Parameter("ad_platform", "mediation"),
      Parameter("ad_source", "AdNet"),
      Parameter("ad_unit_name", "unit-7"),
      Parameter("currency", "USD"),
      Parameter("value", 0.0042),
      Parameter("placement", "revive_3"),
      Parameter("country_code", "VN"),
      Parameter("ad_format", "REWARDED"),
  };
  EXPECT_EQ(sent[0].params, expected);
}

TEST_F(FirebaseLoggerTest, WithShowLogOffAdReportsWriteNoLogLine) {
  AddLogger(false);
  AdManager::OnClickAds.Invoke("interstitial", "ad_break");
  // The switch silences the log line only; the event itself still goes out.
  EXPECT_EQ(SentNames(), std::vector<std::string>{"click_interstitial_ads"});
  EXPECT_FALSE(log.AnyContains("[FirebaseLogger]"));
}

TEST_F(FirebaseLoggerTest, PlayerLoginGoesOnTheFirstFrameOfTheDaysFirstSession) {
  KodoExtension::PlayerDatas::SetDayLogin(4);
  for (const bool first : {true, false}) {
    sent.clear();
    // The flag is set before the logger is added, and each pass has its own runtime, so the logger
    // of the first pass cannot send anything in the second.
    engine::Runtime run;
    KodoExtension::GameExtensions::IsFirstSessionInDay = first;
    AddLogger(false);
    EXPECT_TRUE(sent.empty());  // not at set-up
    run.Frame(0.016f);
    if (first) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].name, "player_login");
      // The day count set above is sent as text.
      EXPECT_EQ(sent[0].params, Params{Parameter("day_login", "4")});
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(FirebaseLoggerTest, UploadAddressComesFromTheOverrideElseTheSettingAndMustBeHttp) {
  struct Case {
    const char* stored;
    // override is special only in certain places of a declaration, so it is a legal member name.
    const char* override;
    const char* expected;
    bool error;
  };
  // In order: nothing configured, the stored address alone, the override winning over a stored
  // address, and a stored address with another scheme. The last gives an empty upload address and
  // one error, while the service is still created.
  const std::vector<Case> cases = {
      {"", "", "", false},
      {"https://stored.example/a?key=K1", "", "https://stored.example/a?key=K1", false},
      {"https://stored.example/a", "http://127.0.0.1:9/b", "http://127.0.0.1:9/b", false},
      {"ftp://stored.example/a?key=K1", "", "", true},
  };
  for (const Case& c : cases) {
    configs.clear();
    log.lines.clear();
    store.SetString("analytics_url", c.stored);
    FirebaseLogger::SetUploadAddressOverride(c.override);
    FirebaseLogger::SetDataDirectory("/data/dir");
    engine::Runtime run;
    AddLogger(false);
    AddRemoteConfig();
    run.Frame(0.016f);
    CompleteFetch();
    // The configuration is read after this frame because the service's set-up follows the fetch by
    // a frame.
    run.Frame(0.016f);
    ASSERT_EQ(configs.size(), 1u) << c.stored;
    EXPECT_EQ(configs[0].uploadUrl, c.expected) << c.stored;
    EXPECT_EQ(configs[0].dataDirectory, "/data/dir");
    const auto errors = log.With("not an http(s) address");
    EXPECT_EQ(errors.size(), c.error ? 1u : 0u) << c.stored;
    if (c.error) {
      EXPECT_NE(errors[0].find("\"analytics_url\""), std::string::npos) << errors[0];
      // The error has to name the setting without repeating the address, whose query may carry a
      // key.
      EXPECT_EQ(errors[0].find("K1"), std::string::npos) << errors[0];
    }
  }
}

TEST_F(FirebaseLoggerTest, TheDefaultServiceWritesTheSetUpAndHeldEventsToTheDataDirectory) {
  testing_support::TempDir dir;
  // Removing the fixture's factory brings back the logger's own service, so this test covers the
  // path down to the file.
  FirebaseLogger::SetServiceFactory(nullptr);
  FirebaseLogger::SetDataDirectory(dir.path());
  {
    // The inner block destroys this runtime, and the logger with it, before the file is opened;
    // reading earlier could miss lines still queued.
    engine::Runtime run;
    AddLogger(false);
    AddRemoteConfig();
    FirebaseLogger::LogEvent("Reach Stage", Parameter("stage_id", "7"));
    run.Frame(0.016f);
    CompleteFetch();
    run.Frame(0.016f);
  }  // the logger goes with the scene and its service writes out what is queued

  std::ifstream in(dir / API::LogEvent::LocalAnalyticsService::kFileName);
  std::vector<nlohmann::json> lines;
  // Each line has to be a complete JSON document; parse throws on a broken one, which fails the
  // test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Four set-up lines and the one held event, in the same order as the calls to the fake service.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["collection_enabled"], true);
  EXPECT_EQ(lines[1]["user_property"]["sign_up_method"], "Google");
  EXPECT_EQ(lines[2]["session_timeout_seconds"], 1800.0);
  EXPECT_EQ(lines[3]["name"], "login");
  EXPECT_EQ(lines[4]["name"], "reach_stage");
  EXPECT_EQ(lines[4]["params"]["stage_id"], "7");
}

}  // namespace
