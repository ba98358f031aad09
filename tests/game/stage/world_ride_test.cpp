// A scripted ride through the game as shipped: the main scene, the first world and a replayed input
// file (tests/fixtures/rides). The rider crosses the first two stages, which unlock and are saved as he
// reaches their ends, with the reward a moment later (a point for the next vehicle, then the stage-clear
// screen, whose continue button he taps), and dies on the laser that opens the third stage; the death
// screen follows a second of real time later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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
#include "game/datas/list_shop_data.h"
#include "game/datas/stage/stage_data.h"
#include "game/datas/vehicle_data.h"
#include "game/install.h"
#include "game/level/triggers/trap_s.h"
#include "game/managers/data_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/managers/settings_store_keys_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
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

TEST(WorldRideTest, FirstStagesUnlockRewardAndATrapKills) {
  const char* fixtures = std::getenv("VL_TEST_FIXTURES");
  ASSERT_NE(fixtures, nullptr);
  engine::InputReplayer ride;
  std::string error;
  ASSERT_TRUE(ride.Load(std::string(fixtures) + "/rides/neon_city_first_stages.jsonl", error)) << error;

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vl_world_ride_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  API::LogEvent::FirebaseLogger::SetDataDirectory(dir.string());
  Game::Install();
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  store.SetString(SettingsStoreKeysS::UserName, "Rider");
  engine::Log::SetStderr(false);
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });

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
  {
    engine::Runtime rt;
    ASSERT_TRUE(engine::LoadScene("Scenes/Main"));
    VehicleDataS* nextBike = nullptr;
    engine::LoopOptions loop;
    loop.frames = ride.lastFrame() + 60;
    loop.deterministicLoads = true;
    loop.beforeFrame = [&] {
      ride.DeliverUpcoming();
      const double now = engine::Time::realtimeSinceStartup();
      if (!clearOpened && IsOpen("ClearStageGUIS")) clearOpened = now;
      if (clearOpened && !playBack && !IsOpen("ClearStageGUIS") && IsOpen("PlayGUIS")) playBack = now;
      if (!ripOpened && IsOpen("RipGUIS")) ripOpened = now;
      const PlayerS* player = GameplayManagerS::Ins() ? GameplayManagerS::Ins()->Player() : nullptr;
      if (!died && player && !player->IsAlive) {
        died = now;
        std::vector<TrapS*> traps;
        engine::FindObjectsOfType(traps);
        for (const TrapS* trap : traps)
          trapDistance = std::min(
              trapDistance, (trap->transform().position() - player->transform().position()).Magnitude());
      }
      DataManagerS* data = DataManagerS::Ins();
      if (!nextBike && data && data->IsLoaded())
        nextBike = dynamic_cast<VehicleDataS*>(data->BikeDatas()->LockedSkin());
      if (nextBike && (vehicle.empty() || vehicle.back().value != nextBike->UnlockProgress()))
        vehicle.push_back({nextBike->UnlockProgress(), now});
    };
    rt.Run(loop);
  }
  CheckPointS::OnUnlockStage.Unsubscribe(unlocks);
  API::LogEvent::FirebaseLogger::OnLogEventCalled.Unsubscribe(events);
  engine::Log::RemoveSink(sink);
  engine::Log::SetStderr(true);
  engine::SettingsStore::SetCurrent(nullptr);
  API::LogEvent::FirebaseLogger::SetDataDirectory("");
  std::filesystem::remove_all(dir);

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

}  // namespace
