/*
 * Runs the manager against a local HTTP server and an in-memory settings store, from binding an
 * object to the values that reach it. StartRun builds a fresh runtime, points the manager at an
 * address and binds a Tuning; pumping frames then carries the fetch through until IsFetchedDatas()
 * holds. Tests compare the bound members, the copies stored under names such as
 * level_to_rate_remote_int, the log lines and what the completion event saw. The store survives
 * from one StartRun to the next, which is how a later start of the app is imitated. The response
 * body has to be set before the frames that fetch it.
 */
#include "api/remote_config/remote_config_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

#include "api/remote_config/remote_config_helper.h"
#include "api/remote_config/remote_test_support.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/net/local_server.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"

namespace {

using API::RemoteConfig::RemoteConfigHelper;
using API::RemoteConfig::RemoteConfigManager;
using API::RemoteConfig::RemoteData;
using API::RemoteConfig::RemoteMember;
using API::RemoteConfig::RemoteValueAttribute;
using remotetest::PumpUntil;

// A component with one member of each type and a property.
class Tuning : public engine::Component {
 public:
  // The initial values double as the defaults when nothing is stored, so the payloads below use
  // other values to make a change visible.
  bool UseRate = true;
  int LevelToRate = 2;
  float Delay = 30;
  std::string Label = "local";
  // Tells the order of application: with a remote level of 5 it ends as 5 if the fields came
  // first, and as 2 if the property did.
  float rateSeenBySpeed = -1;  // LevelToRate when the property was applied

  float GetSpeed() const { return speed_; }
  void SetSpeed(float v) {
    speed_ = v;
    rateSeenBySpeed = static_cast<float>(LevelToRate);
  }

  static std::vector<RemoteMember> RemoteValues() {
    // The property is listed first but is applied after every field.
    return {RemoteValueAttribute("speed", &Tuning::GetSpeed, &Tuning::SetSpeed),
            RemoteValueAttribute("use_rate", &Tuning::UseRate),
            RemoteValueAttribute("level_to_rate", &Tuning::LevelToRate),
            RemoteValueAttribute("delay", &Tuning::Delay), RemoteValueAttribute("label", &Tuning::Label)};
  }

 private:
  float speed_ = 1;
};

// A plain object marking a key the component marks too, with another default.
struct ApiLike {
  // The opposite of Tuning's true, so the defaults map shows which of two objects bound to one key
  // supplied the value.
  bool UseRate = false;
  static std::vector<RemoteMember> RemoteValues() {
    return {RemoteValueAttribute("use_rate", &ApiLike::UseRate)};
  }
};

class RemoteConfigManagerTest : public ::testing::Test {
 protected:
  RemoteConfigManagerTest() {
    // The handler reads body at request time, off the test's thread, so one route serves whatever
    // payload the test has prepared.
    srv.server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(body, "application/json");
    });
    srv.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // Only remembered here, because a fatal gtest assertion cannot be used in a constructor; SetUp
    // asserts it.
    started = srv.Start();
  }
  void SetUp() override {
    ASSERT_TRUE(started);
    engine::SettingsStore::SetCurrent(&store);
    // Takes a snapshot at the moment of the event, since the order of applying members, notifying
    // and raising the flag cannot be told afterwards.
    token = RemoteConfigManager::OnFetchComplete.Subscribe([this] {
      ++completions;
      RemoteConfigManager* m = RemoteConfigManager::Ins();
      fetchedSeenByEvent = m && m->IsFetchedDatas();
      // tuning is null while a run is being rebuilt and after a test destroys the component.
      if (tuning) useRateSeenByEvent = tuning->UseRate;
    });
  }
  void TearDown() override {
    // Everything set here is static and would otherwise leak into the next test; the subscription
    // also captures this fixture.
    RemoteConfigManager::OnFetchComplete.Unsubscribe(token);
    RemoteConfigManager::SetAddressOverride(std::nullopt);
    RemoteConfigManager::SetServiceFactory(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  /// One run of the app: a fresh runtime with the manager and a bound Tuning.
  void StartRun(const std::string& address) {
    // Cleared before the runtime that owns the component goes, so the event callback cannot follow
    // a stale pointer.
    tuning = nullptr;
    rt.reset();
    rt.emplace();
    RemoteConfigManager::SetAddressOverride(address);
    manager = engine::SceneObject::Create("remote")->AddComponent<RemoteConfigManager>();
    tuning = engine::SceneObject::Create("tuning")->AddComponent<Tuning>();
    // Binding already applies the stored or default values, so tests can check members straight
    // after StartRun without a frame.
    manager->Bind(tuning);
    // Reset last, so the count speaks of this run only.
    completions = 0;
  }
  bool WaitFetched() {
    return PumpUntil(*rt, [&] { return manager->IsFetchedDatas(); });
  }

  engine::MemorySettingsStore store;  // outlives the runs, as the device's store does
  std::optional<engine::Runtime> rt;
  RemoteConfigManager* manager = nullptr;
  Tuning* tuning = nullptr;
  engine::Subscription token;
  int completions = 0;
  // Both flags start as true and the tests expect false, so an event that never fires cannot pass
  // for a correct one.
  bool fetchedSeenByEvent = true;
  bool useRateSeenByEvent = true;
  std::string body = "{}";
  // Atomic because the server's handler increments it on another thread while the test reads it.
  std::atomic<int> hits{0};
  nettest::LocalServer srv;
  bool started = false;
};

TEST_F(RemoteConfigManagerTest, FirstStartWithoutNetworkCompletesOnceWithTheDefaults) {
  remotetest::LogLines log;
  // An empty address stands for a start without network: no request is made, yet the chain still
  // completes.
  StartRun("");
  EXPECT_FALSE(manager->IsFetchedDatas());
  ASSERT_TRUE(WaitFetched());
  remotetest::Frames(*rt, 10);  // the first-frame Init must not run a second chain

  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(fetchedSeenByEvent) << "subscribers run before the flag is raised";
  EXPECT_TRUE(tuning->UseRate);
  EXPECT_EQ(tuning->LevelToRate, 2);
  EXPECT_EQ(tuning->Delay, 30.0f);
  EXPECT_EQ(tuning->Label, "");  // nothing stored: a text member starts empty
  // Nothing is stored under "Settings" here, so this default is empty.
  EXPECT_EQ(std::get<std::string>(manager->defaults.at("test_android")), "");
  EXPECT_EQ(
      log.Count(engine::LogLevel::Info, {"<color=#FFEB04>[RemoteConfigs] Init default: level_to_rate -- 2"}),
      1);
  EXPECT_TRUE(log.Has({"[RemoteConfigs] Add default - saved value: use_rate -- true"}));
  // The -1 fallback separates a missing key from a stored value; the copies are written even
  // though nothing was fetched.
  EXPECT_EQ(store.GetInt("level_to_rate_remote_int", -1), 2) << "the defaults are what is active";
}

// Delay arrives as the quoted text "12.5" and still converts to a float. The stored settings say
// 10 and the remote ones 7, so the default and the fetched value of test_android can be told
// apart.
TEST_F(RemoteConfigManagerTest, FetchedValuesReachEveryBoundObjectAndTheStore) {
  body = R"({"use_rate":false,"level_to_rate":5,"delay":"12.5","label":"remote","speed":4,
             "test_android":{"MaxTimeLoadAOAInStart":7}})";
  store.SetString("Settings", R"({"MaxTimeLoadAOAInStart":10})");
  StartRun(srv.Url("/config"));
  ApiLike api;
  // Bound second with a default of false: the entry made for Tuning stays, but both objects
  // receive the fetched value.
  manager->Bind(&api);
  EXPECT_TRUE(std::get<bool>(manager->defaults.at("use_rate"))) << "the first bound object's default wins";
  ASSERT_TRUE(WaitFetched());

  EXPECT_FALSE(tuning->UseRate);
  EXPECT_FALSE(api.UseRate);
  EXPECT_FALSE(useRateSeenByEvent) << "members are updated before the event";
  EXPECT_EQ(tuning->LevelToRate, 5);
  EXPECT_EQ(tuning->Delay, 12.5f);
  EXPECT_EQ(tuning->Label, "remote");
  EXPECT_EQ(tuning->GetSpeed(), 4.0f);
  EXPECT_EQ(tuning->rateSeenBySpeed, 5.0f) << "fields are applied before properties";
  EXPECT_EQ(std::get<std::string>(manager->defaults.at("test_android")), R"({"MaxTimeLoadAOAInStart":10})");

  // Each copy only where the text converts.
  EXPECT_EQ(store.GetString("use_rate_remote_string"), "false");
  // Bools are stored as 0 or 1. The text "false" converts to a bool but not to a number, while "5"
  // converts to int and float but not to bool, and "12.5" to float only.
  EXPECT_EQ(store.GetInt("use_rate_remote_bool", -1), 0);
  EXPECT_FALSE(store.HasKey("use_rate_remote_int"));
  EXPECT_FALSE(store.HasKey("use_rate_remote_float"));
  EXPECT_EQ(store.GetInt("level_to_rate_remote_int"), 5);
  EXPECT_EQ(store.GetFloat("level_to_rate_remote_float"), 5.0f);
  EXPECT_FALSE(store.HasKey("level_to_rate_remote_bool"));
  EXPECT_EQ(store.GetFloat("delay_remote_float"), 12.5f);
  EXPECT_FALSE(store.HasKey("delay_remote_int"));
  EXPECT_EQ(store.GetString("test_android_remote_string"), R"({"MaxTimeLoadAOAInStart":7})");

  EXPECT_EQ(RemoteConfigHelper::GetInt("level_to_rate"), 5);
  EXPECT_EQ(RemoteConfigHelper::GetFloat("delay"), 12.5f);
  EXPECT_FALSE(RemoteConfigHelper::GetBool("use_rate"));
  EXPECT_EQ(RemoteConfigHelper::GetString("label"), "remote");
  // Recording starts only now, so the error must come from the read below: "remote" is no int,
  // which yields 0 and a message naming key and type.
  remotetest::LogLines log;
  EXPECT_EQ(RemoteConfigHelper::GetInt("label"), 0);
  EXPECT_TRUE(log.HasError({"\"label\"", "int"}));
}

TEST_F(RemoteConfigManagerTest, TheNextRunStartsFromTheStoredCopiesBeforeAnyFetch) {
  body = R"({"use_rate":false,"level_to_rate":5,"delay":12.5,"label":"remote"})";
  StartRun(srv.Url("/config"));
  ASSERT_TRUE(WaitFetched());

  remotetest::LogLines log;
  StartRun("");  // offline this time
  // No frame has run yet, so these values can only come from the copies the first run stored.
  EXPECT_FALSE(tuning->UseRate);
  EXPECT_EQ(tuning->LevelToRate, 5);
  EXPECT_EQ(tuning->Delay, 12.5f);
  EXPECT_EQ(tuning->Label, "remote");
  EXPECT_TRUE(log.Has({"Add default - saved value: level_to_rate -- 5"}));
  ASSERT_TRUE(WaitFetched());
  // The offline run falls back to its default, which is now the stored 5 and not the 2 written in
  // Tuning.
  EXPECT_EQ(tuning->LevelToRate, 5) << "the stored value is this run's default";
  EXPECT_EQ(completions, 1);
}

TEST_F(RemoteConfigManagerTest, FailedFetchesStillReleaseTheWaiters) {
  // Three kinds of failure: JSON that is not an object, JSON cut off in the middle, and an HTTP
  // 500. The /broken route never sends its body, so the 9 must not turn up.
  const struct {
    const char* body;
    const char* path;
  } cases[] = {
      {"[1,2]", "/config"}, {"{\"level_to_rate\":", "/config"}, {R"({"level_to_rate":9})", "/broken"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Removes the copies left by the previous case, so the 2 expected below is Tuning's own
    // default.
    store.DeleteAll();
    body = c.body;
    remotetest::LogLines log;
    StartRun(srv.Url(c.path));
    ASSERT_TRUE(WaitFetched());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tuning->LevelToRate, 2);
    EXPECT_EQ(manager->service()->lastFetchStatus(), API::RemoteConfig::LastFetchStatus::Failure);
  }
}

TEST_F(RemoteConfigManagerTest, AValueOfTheWrongTypeKeepsTheMemberAndNamesTheKey) {
  body = R"({"level_to_rate":"many","use_rate":"maybe","delay":3})";
  remotetest::LogLines log;
  StartRun(srv.Url("/config"));
  ASSERT_TRUE(WaitFetched());
  EXPECT_EQ(tuning->LevelToRate, 2);
  EXPECT_TRUE(tuning->UseRate);
  EXPECT_EQ(tuning->Delay, 3.0f);
  EXPECT_TRUE(log.HasError({"\"level_to_rate\"", "\"many\"", "int"}));
  EXPECT_TRUE(log.HasError({"\"use_rate\"", "\"maybe\"", "bool"}));
  // The text copy is kept even when the value does not fit the member, because any value can be
  // stored as text; only the int copy is left out.
  EXPECT_EQ(store.GetString("level_to_rate_remote_string"), "many");
  EXPECT_FALSE(store.HasKey("level_to_rate_remote_int"));
}

TEST_F(RemoteConfigManagerTest, OneFetchPerRunThoughInitIsCalledOften) {
  body = R"({"level_to_rate":5})";
  StartRun(srv.Url("/config"));
  ApiLike api;
  manager->Bind(&api);
  // Init is asked for by each Bind, by the first frame and by these direct calls: before the
  // fetch, during it and after completion. All of them must share one request.
  manager->Init();
  remotetest::Frames(*rt, 1);
  manager->Init();
  ASSERT_TRUE(WaitFetched());
  manager->Init();
  // Leaves room for a second request after completion, which hits would reveal.
  remotetest::Frames(*rt, 20);
  EXPECT_EQ(hits.load(), 1);
  EXPECT_EQ(completions, 1);
}

// A memory store that counts the writes made outside a batch.
class BatchCountingStore final : public engine::SettingsStore {
 public:
  int GetInt(std::string_view k, int d) const override { return inner.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) const override { return inner.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override {
    return inner.GetString(k, d);
  }
  // The comma operator runs Count() first and then returns the inner store's result.
  bool SetInt(std::string_view k, int v) override { return Count(), inner.SetInt(k, v); }
  bool SetFloat(std::string_view k, float v) override { return Count(), inner.SetFloat(k, v); }
  bool SetString(std::string_view k, std::string_view v) override { return Count(), inner.SetString(k, v); }
  bool HasKey(std::string_view k) const override { return inner.HasKey(k); }
  bool DeleteKey(std::string_view k) override { return Count(), inner.DeleteKey(k); }
  bool DeleteAll() override { return Count(), inner.DeleteAll(); }
  // Counts only the outermost batch: a nested begin raises depth from 1 to 2 and leaves batches
  // alone. The inner store is not told, so writes land at once.
  bool BeginBatch() override {
    if (depth++ == 0) ++batches;
    return true;
  }
  // An end without a begin takes depth from 0 to -1 and returns false.
  bool EndBatch() override { return --depth >= 0; }

  engine::MemorySettingsStore inner;
  int depth = 0, batches = 0, unbatchedWrites = 0;

 private:
  void Count() { unbatchedWrites += depth == 0 ? 1 : 0; }
};

TEST_F(RemoteConfigManagerTest, ManyKeysAreStoredInOneBatchAndLoggedInShort) {
  body = R"({"level_to_rate":5,"a_long":")" + std::string(2000, 'v') + "\"";
  // Numbering from 1000 keeps every suffix at four digits, so alphabetical order is numeric order:
  // extra1000 holds 0 and extra1199 holds 199.
  for (int i = 0; i < 200; ++i) body += ",\"extra" + std::to_string(1000 + i) + "\":" + std::to_string(i);
  body += "}";
  BatchCountingStore counting;
  // Replaced before StartRun, so that binding and fetching both write to the counting store.
  engine::SettingsStore::SetCurrent(&counting);
  remotetest::LogLines log;
  StartRun(srv.Url("/config"));
  // Taken after binding, so writes made while setting up the run do not count against the fetch.
  const int writesBeforeFetch = counting.unbatchedWrites;
  ASSERT_TRUE(WaitFetched());
  EXPECT_EQ(counting.unbatchedWrites, writesBeforeFetch) << "every remote copy inside the batch";
  EXPECT_EQ(counting.batches, 1);
  EXPECT_EQ(counting.depth, 0);
  EXPECT_EQ(counting.inner.GetInt("extra1199_remote_int"), 199);
  EXPECT_EQ(counting.inner.GetString("a_long_remote_string").size(), 2000u);
  EXPECT_EQ(tuning->LevelToRate, 5);

  // 207 keys (201 fetched, the five bound ones and the ad key): 32 listed, the rest counted.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, {"[RemoteConfigs] extra"}), 30) << "after a_long and delay";
  EXPECT_TRUE(log.Has({"[RemoteConfigs] ... and 175 more"}));
  EXPECT_TRUE(log.Has({"[RemoteConfigs] a_long: vvvv", "v...</color>"}));
  // The 2000-character value would break this limit if it were logged whole.
  for (const auto& line : log.lines) EXPECT_LT(line.text.size(), 300u) << line.text.substr(0, 100);
  // counting is a local, so the current store must stop pointing at it before the test returns.
  engine::SettingsStore::SetCurrent(&store);
}

TEST_F(RemoteConfigManagerTest, ADestroyedTargetIsSkipped) {
  body = R"({"level_to_rate":5})";
  StartRun(srv.Url("/config"));
  // Binds the same keys as the destroyed component, showing that skipping one target does not stop
  // the others from being updated.
  Tuning* second = engine::SceneObject::Create("second")->AddComponent<Tuning>();
  manager->Bind(second);
  engine::SceneObject::Destroy(&tuning->sceneObject());
  // The event callback reads this pointer during the wait below, so it must not be left dangling.
  tuning = nullptr;
  ASSERT_TRUE(WaitFetched());  // would touch freed memory if the destroyed one were applied
  EXPECT_EQ(second->LevelToRate, 5);
}

}  // namespace
