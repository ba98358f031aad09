#include "game/managers/gameplay_manager_s.h"

#include <utility>

#include "api/ads/ad_manager.h"
#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/keyboard.h"
#include "game/booster/booster_manager_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/managers/data_manager_s.h"
#include "game/stage/check_point_s.h"
#include "game/stage/stage_manager_s.h"

using API::LogEvent::FirebaseLogger;
using API::LogEvent::Parameter;

void GameplayManagerS::Reflect(engine::TypeBuilder<GameplayManagerS>& t) {
  t.Field("player", &GameplayManagerS::player)
      .Field("configs", &GameplayManagerS::configs)
      .Field("shieldBooster", &GameplayManagerS::shieldBooster)
      .Field("skyboxes", &GameplayManagerS::skyboxes)
      .Field("theme", &GameplayManagerS::theme);
}

void GameplayManagerS::FrameTick() {
  ApplyDevelopmentTimeScale();
  playTime += engine::Time::deltaTime();
  OnUpdatePlayTime.Invoke(playTime);
}

void GameplayManagerS::ApplyDevelopmentTimeScale() const {
  using engine::Key;
  using engine::Keyboard;
  if (!Keyboard::present() || !Keyboard::GetKey(Key::T)) return;
  // In this order, so that when several digits go down in one frame the last one wins.
  static constexpr std::pair<Key, float> kScales[] = {{Key::Alpha1, 1.0f}, {Key::Alpha2, 0.1f},
                                                      {Key::Alpha3, 0.2f}, {Key::Alpha4, 0.3f},
                                                      {Key::Alpha5, 2.0f}, {Key::Alpha6, 5.0f}};
  for (const auto& [key, scale] : kScales) {
    if (Keyboard::GetKeyDown(key)) engine::Time::SetTimeScale(scale);
  }
}

void GameplayManagerS::SetIsSlowmotion(bool value) {
  isSlomotion = value;
  if (!value) {
    engine::Time::SetTimeScale(1);
  } else if (GameConfigsS* tuning = Configs()) {
    engine::Time::SetTimeScale(tuning->SlomoSpeed);
  } else {
    engine::Log::Error("GameplayManagerS: configs \"" + configs.path() +
                       "\" did not resolve; slow motion leaves the time scale as it is");
  }
  UpdateSlomotion.Invoke(value);
}

void GameplayManagerS::SetCanUseHourglass(bool value) {
  canUseHourglass = value;
  UpdateHourglassUsability.Invoke(value);
}

ListWorldDataS* GameplayManagerS::Worlds(const char* operation) {
  ListWorldDataS* worlds = DataManagerS::Ins() ? DataManagerS::Ins()->Worlds() : nullptr;
  if (!worlds)
    engine::Log::Error(std::string("GameplayManagerS::") + operation +
                       ": the worlds catalogue is not loaded");
  return worlds;
}

PlayerS* GameplayManagerS::RequirePlayer(const char* operation) const {
  PlayerS* p = Player();
  if (!p) engine::Log::Error(std::string("GameplayManagerS::") + operation + ": no player is set");
  return p;
}

void GameplayManagerS::ReplayStage() {
  if (PlayerS* p = RequirePlayer("ReplayStage")) p->Revive();
  if (StageManagerS* stages = StageManagerS::Ins()) {
    stages->GoLastStage();
  } else {
    engine::Log::Error("GameplayManagerS::ReplayStage: no StageManagerS in the scene");
  }
}

void GameplayManagerS::SkipStage() {
  ListWorldDataS* worlds = Worlds("SkipStage");
  if (!worlds) return;
  const int index = worlds->GetLastUnlockedStageIndex();
  FirebaseLogger::LogEvent("skip_stage", Parameter("stage_id", worlds->GetLastUnlockedStage()->ID));
  StageDataS* next = worlds->GetStage(index + 1);
  if (PlayerS* p = RequirePlayer("SkipStage")) p->Revive();
  if (StageManagerS* stages = StageManagerS::Ins()) {
    stages->Go(next->ID);
  } else {
    engine::Log::Error("GameplayManagerS::SkipStage: no StageManagerS in the scene");
  }
}

void GameplayManagerS::Revive() {
  if (BoosterManagerS* boosters = BoosterManagerS::Ins()) {
    if (!shieldBooster) {
      engine::Log::Error("GameplayManagerS::Revive: shieldBooster \"" + shieldBooster.path() +
                         "\" did not resolve; reviving without a shield");
    }
    boosters->UseBooster(shieldBooster.Get(), "revive");
  } else {
    engine::Log::Error(
        "GameplayManagerS::Revive: no BoosterManagerS in the scene; reviving without a shield");
  }
  if (PlayerS* p = RequirePlayer("Revive")) p->Revive();
  if (ListWorldDataS* worlds = Worlds("Revive")) {
    FirebaseLogger::LogEvent("revive", Parameter("stage_id", worlds->GetLastUnlockedStage()->ID));
  }
}

void GameplayManagerS::RestartGame() {
  ListWorldDataS* worlds = Worlds("RestartGame");
  if (!worlds) return;
  worlds->ResetDatas();
  if (StageManagerS* stages = StageManagerS::Ins()) {
    stages->Go(worlds->GetLastUnlockedStage()->ID);
  } else {
    engine::Log::Error("GameplayManagerS::RestartGame: no StageManagerS in the scene");
  }
  OnResetGame.Invoke();
}

void GameplayManagerS::Go(CheckPointS* stage) {
  if (!stage || !stage->StartPoint) {
    engine::Log::Error(
        "GameplayManagerS::Go: " +
        std::string(stage ? "checkpoint \"" + stage->name() + "\" has no StartPoint" : "no checkpoint"));
    return;
  }
  if (PlayerS* p = RequirePlayer("Go")) p->SetPosition(*stage->StartPoint, true);
}

void GameplayManagerS::ShowInter(const std::string& location, std::function<void()> finish) {
  if (DataManagerS::StageUnlockedCount() > 1) {
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins()) {
      ads->ShowFull(location, std::move(finish));
      return;
    }
    engine::Log::Warning("GameplayManagerS: no AdManager in the scene; interstitial \"" + location +
                         "\" skipped");
  }
  if (finish) finish();
}

void GameplayManagerS::ToggleView(bool isThirdPerson) {
  if (VirtualCameraControllerS* cameras = VirtualCameraControllerS::Ins()) {
    cameras->ToggleView(isThirdPerson);
  } else {
    engine::Log::Error("GameplayManagerS::ToggleView: no VirtualCameraControllerS in the scene");
  }
}
