/*
 * Gives each test an engine environment of its own and takes the process-wide parts down again
 * afterwards. SetUp registers the asset types, points the static settings store and resource root
 * at per-test instances, and then subscribes to the static notifications. A test writes JSON with
 * Write, reads it through Load, and compares what the handlers put into `events` and `errors`. The
 * handlers capture this, so TearDown has to detach them before the fixture is destroyed. A derived
 * fixture that overrides SetUp must call this one first, because Write and Load depend on the root
 * set here.
 */
#pragma once
// Test base for the game's records: the game's asset classes registered, a temporary asset root for
// hand-written files, a fresh settings store, a recorder of the notifications in the order raised, and
// the error lines logged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "api/analytics/firebase_logger.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/memory_settings_store.h"
#include "game/booster/register_booster_types.h"
#include "game/datas/list_shop_data.h"
#include "game/datas/locked_feature_data.h"
#include "game/datas/register_data_types.h"

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameDataTypes();
    RegisterBoosterTypes();
    engine::SettingsStore::SetCurrent(&store);
    previousRoot_ = engine::Resources::root();
    // The process ID separates test processes running side by side, and the test name separates
    // the tests within one process.
    dir_ = std::filesystem::temp_directory_path() /
           ("vl_game_datas_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by a run that ended early would feed stale records to the test; remove_all
    // accepts a folder that does not exist.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Resources::SetRoot(dir_.string());
    engine::Log::SetStderr(false);
    // The line arrives as a view, so it is copied into a string that outlasts the call.
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    subs_.unlocked = LockedFeatureData::OnUnlocked.Subscribe(
        [this](const std::string& id) { events.push_back("unlocked " + id); });
    subs_.owned = LockedFeatureData::OnOwned.Subscribe(
        [this](const std::string& id) { events.push_back("owned " + id); });
    // The pointer may be null, which is recorded as "none"; a normal change reads "using cap ->
    // hood".
    subs_.using_ = ListShopDataS::OnChangeUsing.Subscribe([this](const std::string& last, ShopDataS* data) {
      events.push_back("using " + last + " -> " + (data ? data->ID : "none"));
    });
    subs_.log = API::LogEvent::FirebaseLogger::OnLogEventCalled.Subscribe(
        [this](const std::string& name, const std::vector<API::LogEvent::Parameter>& params) {
          std::string text = "event " + name;
          // Only string values are written out; a parameter of another type leaves just its name
          // and the equals sign.
          for (const auto& p : params) {
            text += " " + p.name + "=";
            if (const auto* s = std::get_if<std::string>(&p.value)) text += *s;
          }
          events.push_back(text);
        });
  }

  void TearDown() override {
    LockedFeatureData::OnUnlocked.Unsubscribe(subs_.unlocked);
    LockedFeatureData::OnOwned.Unsubscribe(subs_.owned);
    ListShopDataS::OnChangeUsing.Unsubscribe(subs_.using_);
    API::LogEvent::FirebaseLogger::OnLogEventCalled.Unsubscribe(subs_.log);
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::Resources::SetRoot(previousRoot_);
    // The store is a member of this fixture, so the static pointer to it must be cleared before
    // the fixture goes away.
    engine::SettingsStore::SetCurrent(nullptr);
    std::filesystem::remove_all(dir_);
  }

  /// Writes <root>/<path>.json.
  void Write(const std::string& path, const std::string& json) {
    // The path may hold folders: "Stages/s1" becomes Stages/s1.json below the root, with Stages
    // created on the way.
    const std::filesystem::path file = dir_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so a Load on the next line reads
    // the complete text.
    std::ofstream(file) << json;
  }

  /// Reads from the game's own asset folder instead of the temporary one.
  void UseAuthoredAssets() { engine::Resources::SetRoot(previousRoot_); }

  template <class T>
  T* Load(const std::string& path) {
    return engine::Resources::Get().Load<T>(path);
  }

  bool ErrorMentions(const std::string& text) const {
    for (const std::string& e : errors) {
      if (e.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Each test gets its own resource cache (and its own instances of every asset).
  engine::Runtime runtime;
  engine::MemorySettingsStore store;
  std::vector<std::string> events;
  std::vector<std::string> errors;

 private:
  struct {
    engine::Subscription unlocked, owned, using_, log;
  } subs_;
  std::filesystem::path dir_;
  std::string previousRoot_;
  int sink_ = 0;
};
