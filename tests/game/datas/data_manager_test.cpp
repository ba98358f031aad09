/*
 * Exercises the data manager from loading its catalogues to storing player values and announcing
 * changes. Each test runs on a fresh in-memory settings store, while assets come from the resource
 * root. Loading needs frames to pass, so tests that use the catalogues first run the runtime until
 * the loaded flag is up. Stored values and events are static and need no instance. Handlers and
 * log sinks capture local variables, so each test removes its own before it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/hat_data.h"
#include "game/install.h"

namespace {

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
  }
  // The current store is a global pointer to a member of this fixture, so it is cleared before
  // that member is destroyed.
  void TearDown() override { engine::SettingsStore::SetCurrent(nullptr); }

  DataManagerS* Spawn() { return engine::SceneObject::Create("data")->AddComponent<DataManagerS>(); }
  void RunUntilLoaded(DataManagerS* data) {
    // The short sleep lets real time pass between frames, at least 0.1 seconds over 500 rounds.
    // The limit stops a load that never finishes from hanging the test, so callers still have to
    // check IsLoaded afterwards.
    for (int i = 0; i < 500 && !data->IsLoaded(); ++i) {
      rt.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // Declared before the runtime and therefore destroyed after it, so the store is still there
  // while the runtime shuts down.
  engine::MemorySettingsStore store;
  engine::Runtime rt;
};

TEST_F(DataManagerTest, LoadsTheFourCataloguesInTurnThenRaisesIsLoaded) {
  DataManagerS* data = Spawn();
  EXPECT_FALSE(data->IsLoaded());
  // One frame must not be enough to finish, and until the flag is raised the getters return null
  // instead of a partly loaded set.
  rt.Frame(1.0f / 60.0f);
  EXPECT_FALSE(data->IsLoaded());
  EXPECT_EQ(data->Worlds(), nullptr) << "nothing before the load has finished";
  RunUntilLoaded(data);
  ASSERT_TRUE(data->IsLoaded());
  ASSERT_NE(data->ShopSkins(), nullptr);
  ASSERT_NE(data->BikeDatas(), nullptr);
  ASSERT_NE(data->Booters(), nullptr);
  ASSERT_NE(data->Worlds(), nullptr);
  EXPECT_EQ(data->Worlds()->GetTotalStage(), 12);
  EXPECT_EQ(data->Booters()->Datas().size(), 5u);
}

TEST_F(DataManagerTest, AMissingCatalogueStaysEmptyAndTheFlagIsStillRaised) {
  const std::string previous = engine::Resources::root();
  // The process ID in the folder name keeps test processes running at the same time out of each
  // other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("vl_dm_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Datas/_List");
  // Only the worlds exist, and the skins file holds a booster list.
  std::filesystem::copy_file(std::filesystem::path(previous) / "Datas/_List/Boosters.json",
                             dir / "Datas/_List/Skins.json",
                             std::filesystem::copy_options::overwrite_existing);
  // The order matters: skip_existing leaves the booster list already placed under the name
  // Skins.json, so that catalogue exists but has the wrong type. Boards.json is copied here and
  // then removed, which gives the second case, a file that is absent.
  std::filesystem::copy(
      std::filesystem::path(previous) / "Datas", dir / "Datas",
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  std::filesystem::remove(dir / "Datas/_List/Boards.json");
  engine::Resources::SetRoot(dir.string());
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  engine::Log::SetStderr(false);

  DataManagerS* data = Spawn();
  RunUntilLoaded(data);
  // A failed catalogue must not hold up the rest: the flag is raised, the two bad ones read as
  // null and the worlds are still available.
  EXPECT_TRUE(data->IsLoaded());
  EXPECT_EQ(data->ShopSkins(), nullptr);
  EXPECT_EQ(data->BikeDatas(), nullptr);
  EXPECT_NE(data->Worlds(), nullptr);
  // Both faults must be logged with the path of the catalogue, so that the broken file can be
  // found from the log.
  bool namedSkins = false, namedBoards = false;
  for (const auto& e : errors) {
    namedSkins = namedSkins || e.find("Datas/_List/Skins") != std::string::npos;
    namedBoards = namedBoards || e.find("Datas/_List/Boards") != std::string::npos;
  }
  EXPECT_TRUE(namedSkins && namedBoards);

  // Sink, stderr output and resource root are shared by the whole process, so they are put back
  // for the tests that follow. The folder goes last, once the root no longer points to it.
  engine::Log::RemoveSink(sink);
  engine::Log::SetStderr(true);
  engine::Resources::SetRoot(previous);
  std::filesystem::remove_all(dir);
}

TEST_F(DataManagerTest, StoredValuesAndTheirEvents) {
  // All three events write into one list, so the test checks their order relative to each other as
  // well as their values.
  std::vector<std::string> seen;
  auto coin =
      DataManagerS::OnChangeCoin.Subscribe([&](int c) { seen.push_back("coin " + std::to_string(c)); });
  auto icons =
      DataManagerS::OnGetCoin.Subscribe([&](int n) { seen.push_back("icons " + std::to_string(n)); });
  auto name =
      DataManagerS::OnUpdateUserName.Subscribe([&](const std::string& n) { seen.push_back("name " + n); });

  DataManagerS::SetCoin(10);
  // Spending the exact balance is allowed and leaves 0. With 9 coins the same request is refused,
  // changes nothing and raises no event.
  EXPECT_TRUE(DataManagerS::SpendCoin(10));
  EXPECT_EQ(DataManagerS::Coin(), 0);
  DataManagerS::SetCoin(9);
  EXPECT_FALSE(DataManagerS::SpendCoin(10));
  EXPECT_EQ(DataManagerS::Coin(), 9);
  // The first argument is added to the balance, 9 + 1 = 10, and the second is only announced. The
  // balance event comes before the icon event.
  DataManagerS::GetCoin(1, 3);
  DataManagerS::SetUserName("Rider");
  DataManagerS::SetUserName("Rider");  // unchanged, still announced
  EXPECT_EQ(seen, (std::vector<std::string>{"coin 10", "coin 0", "coin 9", "coin 10", "icons 3", "name Rider",
                                            "name Rider"}));
  EXPECT_EQ(store.GetInt("coin", -1), 10);
  // Neither setting has been stored, so both read as their default, the middle of the slider.
  EXPECT_FLOAT_EQ(DataManagerS::FOVSeting(), 0.5f);
  EXPECT_FLOAT_EQ(DataManagerS::SensitiveSeting(), 0.5f);
  DataManagerS::SetStageUnlockedCount(3);
  EXPECT_EQ(store.GetInt("stage_unlocked_count", 0), 3);

  DataManagerS::OnChangeCoin.Unsubscribe(coin);
  DataManagerS::OnGetCoin.Unsubscribe(icons);
  DataManagerS::OnUpdateUserName.Unsubscribe(name);
}

// Every writer of "user_name" goes through SetUserName, and an older store may hold anything.
TEST_F(DataManagerTest, UserNameIsCleanedWhenStoredAndWhenReadBack) {
  using namespace std::string_literals;
  std::string announced;
  auto token = DataManagerS::OnUpdateUserName.Subscribe([&](const std::string& n) { announced = n; });
  // The s suffix makes a string with an explicit length. As a plain literal the text would end at
  // the embedded null, and the rest of the name would not be tested.
  DataManagerS::SetUserName("\xE2\x80\xAE<color=red>Ri\0der</color>  "s);
  EXPECT_EQ(store.GetString("user_name", "?"), "Rider");
  EXPECT_EQ(announced, "Rider");
  DataManagerS::OnUpdateUserName.Unsubscribe(token);

  std::vector<std::string> lines;
  const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  // The literal is split because a hex escape takes in every hex digit that follows it, and the A
  // of Ana would be read as part of the last one. The value is written straight to the store, past
  // SetUserName, so only the cleaning on read can catch it.
  store.SetString("user_name",
                  "\xE2\x81\xA6"
                  "Ana\x1b\xE2\x81\xA9 abcdefghijklmnopqrstuvwxyz");
  // Cleaning comes with a length limit: Ana, a space and twelve letters make 16 characters.
  EXPECT_EQ(DataManagerS::UserName(), "Ana abcdefghijkl");
  // The second read returns the same text but must not log again, as the count below shows.
  EXPECT_EQ(DataManagerS::UserName(), "Ana abcdefghijkl");
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 1u) << "once per stored value";
  EXPECT_NE(lines[0].find("\"user_name\""), std::string::npos) << lines[0];
  store.SetString("user_name", "\xE2\x80\xAE");
  EXPECT_EQ(DataManagerS::UserName(), "") << "nothing left reads as no name: the naming screen asks again";
}

// The camera settings are raw 0..1 slider values; a store edited by hand may hold anything.
TEST_F(DataManagerTest, CameraSettingsOutsideTheirRangeReadClampedAndAreLoggedByKeyOnce) {
  struct Case {
    float stored, read;
  };
  // Values beyond an end go to that end, so 7 reads as 1 and -0.5 as 0. NaN lies on neither side
  // and reads as the default 0.5, while 0.3 passes unchanged.
  const Case cases[] = {{7, 1}, {-0.5f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}, {0.3f, 0.3f}};
  std::vector<std::string> lines;
  const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  for (const char* key : {"fov_seting", "sensitive_seting"}) {
    // The key is a char pointer, so it is compared through std::string. Comparing the pointers
    // would test addresses and not the text.
    float (*read)() =
        key == std::string("fov_seting") ? &DataManagerS::FOVSeting : &DataManagerS::SensitiveSeting;
    for (const Case& c : cases) {
      lines.clear();
      store.SetFloat(key, c.stored);
      EXPECT_FLOAT_EQ(read(), c.read) << key << " " << c.stored;
      // Read a second time to show that the same bad value is reported once and not on each read.
      EXPECT_FLOAT_EQ(read(), c.read);
      // Written as a negated range check so that NaN counts as bad, since every comparison with
      // NaN is false.
      const bool bad = !(c.stored >= 0 && c.stored <= 1);
      ASSERT_EQ(lines.size(), bad ? 1u : 0u) << key << " " << c.stored;
      if (bad) {
        EXPECT_NE(lines[0].find(std::string("\"") + key + "\""), std::string::npos) << lines[0];
      }
    }
  }
  engine::Log::RemoveSink(sink);

  std::vector<float> announced;
  auto token = DataManagerS::OnChangeFOV.Subscribe([&](float v) { announced.push_back(v); });
  // The setter corrects the value before storing and announcing it: 2 becomes 1 and NaN becomes
  // 0.5.
  DataManagerS::SetFOVSeting(2);
  DataManagerS::SetFOVSeting(std::numeric_limits<float>::quiet_NaN());
  DataManagerS::OnChangeFOV.Unsubscribe(token);
  EXPECT_EQ(announced, (std::vector<float>{1, 0.5f})) << "what the camera is given is what is stored";
  EXPECT_FLOAT_EQ(store.GetFloat("fov_seting", -1), 0.5f);
}

TEST_F(DataManagerTest, ChangeOfItemInUseIsAnnouncedByKind) {
  DataManagerS* data = Spawn();
  RunUntilLoaded(data);
  ASSERT_TRUE(data->IsLoaded());
  int skins = 0, bikes = 0;
  auto s = DataManagerS::OnChangeUsingSkin.Subscribe([&](SkinDataS*) { ++skins; });
  auto b = DataManagerS::OnChangeUsingBike.Subscribe([&](VehicleDataS*) { ++bikes; });
  // Switching the item in a catalogue reaches the manager, which raises the event for that kind
  // only, so each counter goes up once.
  data->ShopSkins()->Use(data->ShopSkins()->Datas()[1]);
  data->BikeDatas()->Use(data->BikeDatas()->Datas()[2]);
  // The manager is called directly with no item and then with an item of another kind. Neither may
  // raise an event, so both counters stay at 1.
  data->OnChangeUsing("x", nullptr);
  HatDataS hat;  // a shop item that is neither a skin nor a vehicle
  data->OnChangeUsing("x", &hat);
  EXPECT_EQ(skins, 1);
  EXPECT_EQ(bikes, 1);
  DataManagerS::OnChangeUsingSkin.Unsubscribe(s);
  DataManagerS::OnChangeUsingBike.Unsubscribe(b);
}

TEST_F(DataManagerTest, RemoteTuningKeepsItsDefaultsWithoutRemoteConfiguration) {
  auto* tuning = engine::SceneObject::Create("tuning")->AddComponent<AppRemoteDatasS>();
  // No frame has run yet, so the instance must be reachable as soon as the component is added.
  EXPECT_EQ(AppRemoteDatasS::Ins(), tuning);
  EXPECT_EQ(tuning->LevelToRate, 2);
  EXPECT_FLOAT_EQ(tuning->TimeDelayShowFlyVehicle, 30);
  EXPECT_FLOAT_EQ(tuning->TimeDelayShowFlyVehicleIncrease, 30);
  EXPECT_TRUE(tuning->UseRate);
  EXPECT_FALSE(tuning->SwapPlayLayout);
}

}  // namespace
