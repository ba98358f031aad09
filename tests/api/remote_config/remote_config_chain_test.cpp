// The initialisation chain against a scripted service, and the scene-side pieces around it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "api/install.h"
#include "api/remote_config/api_remote_data.h"
#include "api/remote_config/remote_config_manager.h"
#include "api/remote_config/remote_test_support.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"

namespace {

using namespace API::RemoteConfig;

// Shared between a test and its service: the test fills the first three fields before pumping
// frames and reads the last two afterwards. The service holds only a reference, so assigning a new
// Script in place changes what it sees too.
struct Script {
  bool available = true;
  bool fetchSucceeds = true;
  std::map<std::string, std::string> remote;  // what a successful fetch brings
  std::vector<std::string> calls;
  std::map<std::string, RemoteData> defaultsGiven;
};

// Completes every call on the next frame, as a real service would, and records it.
class ScriptedService final : public RemoteConfigService {
 public:
  explicit ScriptedService(Script& s) : s_(s) {}
  void CheckDependencies(std::function<void(bool, const std::string&)> done) override {
    s_.calls.push_back("dependencies");
    // Reads available when the posted callback runs, not when the check is requested.
    Later([this, done] { done(s_.available, "scripted outage"); });
  }
  void SetDefaults(const std::map<std::string, RemoteData>& defaults, std::function<void()> done) override {
    s_.calls.push_back("defaults");
    s_.defaultsGiven = defaults;
    Later(done);
  }
  void Fetch(double cacheSeconds, std::function<void(bool)> done) override {
    // The cast drops the fraction, so 0 and 0.5 seconds would both be recorded as "fetch 0".
    s_.calls.push_back("fetch " + std::to_string(static_cast<int>(cacheSeconds)));
    Later([this, done] {
      // Set before done runs, so a callback that asks for lastFetchStatus() sees this fetch's
      // outcome.
      status_ = s_.fetchSucceeds ? LastFetchStatus::Success : LastFetchStatus::Failure;
      done(s_.fetchSucceeds);
    });
  }
  LastFetchStatus lastFetchStatus() const override { return status_; }
  void Activate(std::function<void(bool)> done) override {
    s_.calls.push_back("activate");
    // Remote values become visible only here. Fetch leaves active_ alone, so a chain that skips
    // Activate keeps reading the defaults.
    active_ = s_.remote;
    Later([done] { done(true); });
  }
  // Defaults come first, then the active keys without a default, so a key present in both maps is
  // listed once.
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    for (const auto& [k, v] : s_.defaultsGiven) keys.push_back(k);
    for (const auto& [k, v] : active_) {
      if (!s_.defaultsGiven.count(k)) keys.push_back(k);
    }
    return keys;
  }
  // An activated value hides the default: with a default of false and a remote use_rate of "true",
  // the answer is "true" from Remote after Activate, and the default's text before it.
  ConfigValue GetValue(std::string_view key) const override {
    if (auto it = active_.find(std::string(key)); it != active_.end())
      return {it->second, ConfigValue::Source::Remote};
    if (auto it = s_.defaultsGiven.find(std::string(key)); it != s_.defaultsGiven.end()) {
      return {ToText(it->second), ConfigValue::Source::Default};
    }
    return {};
  }

 private:
  static void Later(std::function<void()> fn) {
    // The runtime is looked up at each call, so one must be current whenever the service is used.
    engine::Runtime::Current()->mainThread().Post(std::move(fn));
  }
  Script& s_;
  LastFetchStatus status_ = LastFetchStatus::Pending;
  std::map<std::string, std::string> active_;
};

class RemoteConfigChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::SetCurrent(&store);
    // The factory captures the fixture, so TearDown has to remove it before the fixture goes away.
    RemoteConfigManager::SetServiceFactory([this] { return std::make_unique<ScriptedService>(script); });
    token = RemoteConfigManager::OnFetchComplete.Subscribe([this] { ++completions; });
  }
  void TearDown() override {
    RemoteConfigManager::OnFetchComplete.Unsubscribe(token);
    RemoteConfigManager::SetServiceFactory(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
  }
  RemoteConfigManager* MakeManager() {
    return engine::SceneObject::Create("remote")->AddComponent<RemoteConfigManager>();
  }

  // Members are destroyed in reverse order, so the store and the script outlive whatever rt still
  // holds.
  engine::MemorySettingsStore store;
  Script script;
  engine::Runtime rt;
  engine::Subscription token;
  int completions = 0;
};

TEST_F(RemoteConfigChainTest, ActivatesOnlyAfterASuccessfulFetchWithNoCache) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    // The successful pass leaves a stored copy of use_rate as true. Kept, it would become the
    // default of the failing pass and break the checks for false below.
    store.DeleteAll();
    store.SetString("Settings", R"({"MaxTimeLoadAOAInStart":3})");
    engine::Runtime run;
    // Clears the recorded calls and defaults of the previous pass; the object stays the same one
    // the factory refers to.
    script = {};
    script.fetchSucceeds = succeeds;
    script.remote = {{"use_rate", "true"}};
    RemoteConfigManager* manager = MakeManager();
    ApiRemoteData* data = nullptr;
    {
      // Authored reference, set before the creation step as a scene load would.
      auto proto = engine::SceneObject::CreatePrototype("api");
      data = proto->AddComponent<ApiRemoteData>();
      data->remoteManager = manager;
      engine::SceneObject::AddToScene(std::move(proto), nullptr);
    }
    ASSERT_TRUE(remotetest::PumpUntil(run, [&] { return manager->IsFetchedDatas(); }));
    // Extra frames give a wrongly started second chain time to show up in the calls.
    remotetest::Frames(run, 5);

    // Two Inits (the bind and the first frame) check the dependencies; one chain goes on.
    std::vector<std::string> chain = script.calls;
    // std::erase returns how many entries it removed, so this checks the count and leaves the rest
    // of the chain in order.
    EXPECT_EQ(std::erase(chain, "dependencies"), 2u);
    EXPECT_EQ(script.calls.front(), "dependencies");
    std::vector<std::string> expected = {"defaults", "fetch 0"};
    if (succeeds) expected.push_back("activate");
    EXPECT_EQ(chain, expected);
    // The text stored under "Settings" is handed over as the default of test_android.
    EXPECT_EQ(std::get<std::string>(script.defaultsGiven.at("test_android")),
              R"({"MaxTimeLoadAOAInStart":3})");
    EXPECT_FALSE(std::get<bool>(script.defaultsGiven.at("use_rate")));
    // The default is false and the remote value true, so the member turns true only if the fetched
    // value was activated and applied.
    EXPECT_EQ(data->UseRate, succeeds);
    EXPECT_EQ(ApiRemoteData::Ins(), data);
  }
  // One completion for each pass: a failed fetch ends the chain with the event as well.
  EXPECT_EQ(completions, 2);
}

TEST_F(RemoteConfigChainTest, UnavailableServiceEndsTheChainWithAnError) {
  script.available = false;
  remotetest::LogLines log;
  RemoteConfigManager* manager = MakeManager();
  remotetest::Frames(rt, 10);
  EXPECT_EQ(script.calls, std::vector<std::string>{"dependencies"}) << "autoInit on the first frame";
  EXPECT_TRUE(log.HasError({"unavailable", "scripted outage"}));
  // Unlike a failed fetch, an unavailable service neither raises the flag nor fires the event, so
  // anything waiting on them keeps waiting.
  EXPECT_FALSE(manager->IsFetchedDatas());
  EXPECT_EQ(completions, 0);
}

TEST_F(RemoteConfigChainTest, QuietWithoutShowLogAndIdleWithoutAutoInit) {
  remotetest::LogLines log;
  // A prototype lets both flags be set before AddToScene, ahead of the first frame on which
  // autoInit would act.
  auto proto = engine::SceneObject::CreatePrototype("remote");
  RemoteConfigManager* manager = proto->AddComponent<RemoteConfigManager>();
  manager->showLog = false;
  manager->autoInit = false;
  engine::SceneObject::AddToScene(std::move(proto), nullptr);
  remotetest::Frames(rt, 5);
  EXPECT_TRUE(script.calls.empty());
  // An explicit Init still runs the whole chain; autoInit only governs the automatic start.
  manager->Init();
  ASSERT_TRUE(remotetest::PumpUntil(rt, [&] { return manager->IsFetchedDatas(); }));
  EXPECT_FALSE(log.Mentions("[RemoteConfigs]"));
}

TEST_F(RemoteConfigChainTest, MissingManagerReferenceIsReported) {
  remotetest::LogLines log;
  engine::SceneObject::Create("api")->AddComponent<ApiRemoteData>();
  // No frame is pumped here, so the error has to be logged while the component is being added.
  EXPECT_TRUE(log.HasError({"ApiRemoteData", "remoteManager"}));
}

TEST(RemoteConfigInstallTest, RegistersTheAuthoredFields) {
  API::RegisterTypes();
  const engine::TypeInfo* manager = engine::TypeRegistry::Find("RemoteConfigManager");
  const engine::TypeInfo* data = engine::TypeRegistry::Find("ApiRemoteData");
  ASSERT_TRUE(manager && data);
  EXPECT_TRUE(manager->FindField("showLog") && manager->FindField("autoInit"));
  EXPECT_TRUE(data->FindField("remoteManager"));
}

// Members inherited from a base name the bound class; a table naming another class is refused.
struct BaseValues {
  int Level = 1;
};
// &DerivedValues::Level has the type int BaseValues::*, because Level is declared in the base. The
// explicit template argument makes the table name DerivedValues instead.
struct DerivedValues : BaseValues {
  static std::vector<RemoteMember> RemoteValues() {
    return {RemoteValueAttribute<DerivedValues>("level", &DerivedValues::Level)};
  }
};
// Has a Level of its own, but its table points at the member of an unrelated class.
struct Borrower {
  int Level = 1;
  static std::vector<RemoteMember> RemoteValues() {
    return {RemoteValueAttribute("level", &DerivedValues::Level)};
  }
};

TEST_F(RemoteConfigChainTest, InheritedMembersBindAndForeignOnesAreRefused) {
  script.remote = {{"level", "8"}};
  remotetest::LogLines log;
  RemoteConfigManager* manager = MakeManager();
  DerivedValues derived;
  Borrower borrower;
  manager->Bind(&derived);
  manager->Bind(&borrower);
  // Checked before any frame runs: the refusal happens in Bind, not when values arrive.
  EXPECT_TRUE(log.HasError({"\"level\"", "another class"}));
  ASSERT_TRUE(remotetest::PumpUntil(rt, [&] { return manager->IsFetchedDatas(); }));
  EXPECT_EQ(derived.Level, 8);
  EXPECT_EQ(borrower.Level, 1);
}

}  // namespace
