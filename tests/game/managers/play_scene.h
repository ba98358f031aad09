#pragma once
// A play scene for the state-of-play tests: the progress store on the real catalogues, the
// gameplay, stage, booster and camera managers and the player; the stage manager loads the authored
// worlds. Analytics events are captured as they are sent.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "api/analytics/firebase_logger.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"
#include "engine/store/memory_settings_store.h"
#include "game/booster/booster_manager_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/datas/data_manager_s.h"
#include "game/install.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/stage/world_manager_s.h"

struct SentEvent {
  std::string name;
  std::vector<API::LogEvent::Parameter> params;
  bool operator==(const SentEvent&) const = default;
};

class PlaySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    eventToken = API::LogEvent::FirebaseLogger::OnLogEventCalled.Subscribe(
        [this](const std::string& name, const std::vector<API::LogEvent::Parameter>& params) {
          events.push_back({name, params});
        });

    data = engine::SceneObject::Create("DataManager")->AddComponent<DataManagerS>();
    auto* gameplayObject = engine::SceneObject::Create("Gameplay");
    player = engine::SceneObject::Create("Player", gameplayObject)->AddComponent<PlayerS>();
    gameplay = gameplayObject->AddComponent<GameplayManagerS>();
    gameplay->player = player;
    gameplay->configs = engine::AssetRef<GameConfigsS>("Datas/Configs/GameConfigs");
    gameplay->shieldBooster = engine::AssetRef<BoosterS>("Datas/Boosters/shield");
    stages = engine::SceneObject::Create("StageManager")->AddComponent<StageManagerS>();
    boosters = engine::SceneObject::Create("BoosterManager")->AddComponent<BoosterManagerS>();
    cameras = engine::SceneObject::Create("Cameras")->AddComponent<VirtualCameraControllerS>();

    worlds = rt.resources().Load<ListWorldDataS>(DataManagerS::kCatalogueRoot + std::string("/Worlds"));
    ASSERT_NE(worlds, nullptr);
    for (int i = 0; i < 500 && !data->IsLoaded(); ++i) {
      Frame();
      initilizedBeforeLoad = initilizedBeforeLoad || (!data->IsLoaded() && stages->IsInitilized());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(data->IsLoaded());
    ASSERT_EQ(data->Worlds(), worlds) << "one catalogue instance per runtime";
    // The first world loads in steps with real-time pauses.
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(stages->IsInitilized());
    events.clear();
  }

  void TearDown() override {
    API::LogEvent::FirebaseLogger::OnLogEventCalled.Unsubscribe(eventToken);
    engine::Log::RemoveSink(logSink);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  /// Where the authored world puts the start point of the stage with that global index.
  engine::Vector3 StartOf(int globalIndex) {
    const StageDataS* stage = worlds->GetStage(globalIndex);
    const WorldDataS* world = worlds->FindWorld(stage->ID);
    const engine::SceneObject* prototype = rt.resources().LoadTemplate("Worlds/" + world->Name);
    const WorldManagerS* manager = prototype ? prototype->GetComponent<WorldManagerS>() : nullptr;
    if (manager) {
      for (const auto& s : manager->stages) {
        if (s.Get() && s.Get()->IsMine(stage)) return s.Get()->CheckPoint->StartPoint->position();
      }
    }
    ADD_FAILURE() << "no start point for stage " << stage->ID;
    return {};
  }
  /// Runs frames until no world load is running (loads wait real seconds and read files on workers).
  bool Settle() {
    for (int i = 0; i < 2000; ++i) {
      if (!stages->IsLoadingWorld() && stages->IsInitilized()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  void Frame(float realDelta = 1.0f / 60.0f) { rt.Frame(realDelta); }
  engine::Vector3 PlayerPosition() const { return player->transform().position(); }
  /// Unlocks every stage up to and including the global index.
  void UnlockUpTo(int globalIndex) {
    for (int i = 0; i <= globalIndex; ++i) worlds->GetStage(i)->SetIsUnlocked(true);
  }
  /// Moves the player somewhere no start point is, and kills him.
  void KillAwayFromStarts() {
    player->transform().SetPosition({3, 4, 5});
    player->Die(false);
  }

  engine::MemorySettingsStore store;
  engine::Runtime rt;
  DataManagerS* data = nullptr;
  GameplayManagerS* gameplay = nullptr;
  PlayerS* player = nullptr;
  StageManagerS* stages = nullptr;
  BoosterManagerS* boosters = nullptr;
  VirtualCameraControllerS* cameras = nullptr;
  ListWorldDataS* worlds = nullptr;
  bool initilizedBeforeLoad = false;
  std::vector<SentEvent> events;
  std::vector<std::string> errors;
  engine::Subscription eventToken;
  int logSink = 0;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
