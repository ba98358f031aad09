// Scripted rides through the game as shipped: the main scene, the worlds and replayed input files
// (tests/fixtures/rides), checked from what the game does frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/analytics/firebase_logger.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_replayer.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/list_shop_data.h"
#include "game/datas/settings_store_keys_s.h"
#include "game/datas/stage/stage_data.h"
#include "game/datas/vehicle_data.h"
#include "game/install.h"
#include "game/level/triggers/trap_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "kodo/gui/gui_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

bool IsOpen(const char* screen) {
  auto* gui = KodoExtension::GUI::GUIController::Ins();
  if (!gui) return false;
  for (const auto& [name, ref] : gui->instantiatedGUIs) {
    if (name == screen && ref) return ref->sceneObject().activeInHierarchy();
  }
  return false;
}

struct Reached {
  std::string stage;
  double at = 0;  // real seconds
  int unlockedCount = 0;
  bool saved = false;
};

struct Progress {
  int value = 0;
  double at = 0;
};

// The shipped scene with a fresh progress store (the player named, so no naming screen), analytics
// written to a temp folder and error lines collected; Ride replays a file of tests/fixtures/rides and
// calls `watch` before every frame.
class WorldRideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vl_world_ride_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    API::LogEvent::FirebaseLogger::SetDataDirectory(dir_.string());
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    store.SetString(SettingsStoreKeysS::UserName, "Rider");
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
    API::LogEvent::FirebaseLogger::SetDataDirectory("");
    std::filesystem::remove_all(dir_);
  }

  void Ride(const std::string& file, const std::function<void()>& watch) {
    const char* fixtures = std::getenv("VL_TEST_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    engine::InputReplayer ride;
    std::string error;
    ASSERT_TRUE(ride.Load(std::string(fixtures) + "/rides/" + file, error)) << error;
    engine::Runtime rt;
    ASSERT_TRUE(engine::LoadScene("Scenes/Main"));
    engine::LoopOptions loop;
    loop.frames = ride.lastFrame() + 60;
    loop.deterministicLoads = true;
    loop.beforeFrame = [&] {
      ride.DeliverUpcoming();
      watch();
    };
    rt.Run(loop);
  }

  static PlayerS* Player() { return GameplayManagerS::Ins() ? GameplayManagerS::Ins()->Player() : nullptr; }

  engine::MemorySettingsStore store;
  std::vector<std::string> errors;

 private:
  std::filesystem::path dir_;
  int sink_ = 0;
};

// The first two stages unlock and are saved as the rider reaches their ends, with the reward a moment
// later (a point for the next vehicle, then the stage-clear screen, whose continue button he taps); then
// he dies on the laser that opens the third stage, and the death screen follows a real second later.
TEST_F(WorldRideTest, FirstStagesUnlockRewardAndATrapKills) {
  std::vector<Reached> reached;
  std::vector<std::string> reachEvents;
  auto events = API::LogEvent::FirebaseLogger::OnLogEventCalled.Subscribe(
      [&](const std::string& name, const std::vector<API::LogEvent::Parameter>& params) {
        if (name == "reach_stage" && !params.empty())
          reachEvents.push_back(std::get<std::string>(params[0].value));
      });
  auto unlocks = CheckPointS::OnUnlockStage.Subscribe([&](StageDataS* stage) {
    reached.push_back({stage->ID, engine::Time::realtimeSinceStartup(), DataManagerS::StageUnlockedCount(),
                       stage->IsUnlocked()});
  });
  std::optional<double> died, clearOpened, playBack, ripOpened;
  float trapDistance = 1e9f;
  std::vector<Progress> vehicle;
  VehicleDataS* nextBike = nullptr;
  Ride("neon_city_first_stages.jsonl", [&] {
    const double now = engine::Time::realtimeSinceStartup();
    if (!clearOpened && IsOpen("ClearStageGUIS")) clearOpened = now;
    if (clearOpened && !playBack && !IsOpen("ClearStageGUIS") && IsOpen("PlayGUIS")) playBack = now;
    if (!ripOpened && IsOpen("RipGUIS")) ripOpened = now;
    const PlayerS* player = Player();
    if (!died && player && !player->IsAlive()) {
      died = now;
      std::vector<TrapS*> traps;
      engine::FindObjectsOfType(traps);
      for (const TrapS* trap : traps)
        trapDistance = std::min(trapDistance,
                                (trap->transform().position() - player->transform().position()).Magnitude());
    }
    DataManagerS* data = DataManagerS::Ins();
    if (!nextBike && data && data->IsLoaded())
      nextBike = dynamic_cast<VehicleDataS*>(data->BikeDatas()->LockedSkin());
    if (nextBike && (vehicle.empty() || vehicle.back().value != nextBike->UnlockProgress()))
      vehicle.push_back({nextBike->UnlockProgress(), now});
  });
  CheckPointS::OnUnlockStage.Unsubscribe(unlocks);
  API::LogEvent::FirebaseLogger::OnLogEventCalled.Unsubscribe(events);

  EXPECT_TRUE(errors.empty()) << errors.front();
  // Both stage ends reached, each unlocked, saved and counted at once and reported.
  ASSERT_EQ(reached.size(), 2u);
  EXPECT_EQ(reached[0].stage, "neon_city_2");
  EXPECT_EQ(reached[1].stage, "neon_city_3");
  EXPECT_EQ(reached[0].unlockedCount, 1);
  EXPECT_EQ(reached[1].unlockedCount, 2);
  EXPECT_TRUE(reached[0].saved && reached[1].saved);
  EXPECT_EQ(reachEvents, (std::vector<std::string>{"neon_city_2", "neon_city_3"}));

  // The odd count: 0.3 s later the next vehicle gains a point, and only then.
  ASSERT_EQ(vehicle.size(), 2u);
  EXPECT_EQ(vehicle[1].value, vehicle[0].value + 1);
  EXPECT_NEAR(vehicle[1].at - reached[0].at, 0.3, 2 * kFrame);

  // The even count: the stage-clear screen 0.3 s later; its continue button brings the play screen back.
  ASSERT_TRUE(clearOpened.has_value());
  EXPECT_NEAR(*clearOpened - reached[1].at, 0.3, 2 * kFrame);
  ASSERT_TRUE(playBack.has_value());

  // Then the laser across the road: dead there, the death screen a real second later.
  ASSERT_TRUE(died.has_value());
  EXPECT_GT(*died, *playBack);
  EXPECT_LT(trapDistance, 2.0f) << "killed by a trap";
  ASSERT_TRUE(ripOpened.has_value());
  EXPECT_NEAR(*ripOpened - *died, 1.0, 2 * kFrame);
}

// The first world's last stage ridden to its end: the ship, the glass, the spring bomb over the gap and
// the spring wall, then the gate, which loads the second world and puts the rider at its first checkpoint.
TEST_F(WorldRideTest, TheLastStageOfTheFirstWorldEndsInTheGateToTheSecond) {
  for (int i = 2; i <= 6; ++i) store.SetInt("FEATURE_UNLOCKED_neon_city_" + std::to_string(i), 1);
  std::vector<std::string> loaded;
  auto done = StageManagerS::OnLoadWorldComplete.Subscribe([&](WorldDataS* w) { loaded.push_back(w->ID); });
  bool diedOnTheWay = false, loadingScreen = false;
  std::optional<engine::Vector3> firstInWorld2;
  Ride("neon_city_6_to_the_gate.jsonl", [&] {
    const PlayerS* player = Player();
    if (!player) return;
    diedOnTheWay = diedOnTheWay || !player->IsAlive();
    loadingScreen = loadingScreen || IsOpen("LoadWorldGUIS");
    if (!firstInWorld2 && loaded.size() == 2) firstInWorld2 = player->transform().position();
  });
  StageManagerS::OnLoadWorldComplete.Unsubscribe(done);

  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FALSE(diedOnTheWay);
  EXPECT_EQ(loaded, (std::vector<std::string>{"neon_city", "canyon_run"}));
  EXPECT_TRUE(loadingScreen) << "the gate's load shows the loading screen";
  ASSERT_TRUE(firstInWorld2.has_value());
  EXPECT_NEAR(firstInWorld2->z, 1.5f, 0.2f) << "at the first checkpoint's start point";
  EXPECT_NEAR(firstInWorld2->y, 0.05f, 0.2f);
}

}  // namespace
