/*
 * Keeps the play clock and the play-state flags, and announces changes through static events that
 * listeners can use without holding the manager. FrameTick drives the clock each frame, while the
 * setters and ShowInter run on request. The camera and ad managers are looked up at each call, and
 * a missing one is logged.
 */
#include "game/managers/gameplay_manager_s.h"

#include <utility>

#include "api/ads/ad_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/keyboard.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/datas/data_manager_s.h"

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
  // The digits act only while T is held, and nothing is read without a keyboard.
  if (!Keyboard::present() || !Keyboard::GetKey(Key::T)) return;
  // In this order, so that when several digits go down in one frame the last one wins.
  static constexpr std::pair<Key, float> kScales[] = {{Key::Alpha1, 1.0f}, {Key::Alpha2, 0.1f},
                                                      {Key::Alpha3, 0.2f}, {Key::Alpha4, 0.3f},
                                                      {Key::Alpha5, 2.0f}, {Key::Alpha6, 5.0f}};
  for (const auto& [key, scale] : kScales) {
    // With 2 and 5 pressed in the same frame, the scale is set to 0.1 and then to 2.0, which
    // stays.
    if (Keyboard::GetKeyDown(key)) engine::Time::SetTimeScale(scale);
  }
}

// The flag and the event follow the request even when the configs do not resolve. Turning slow
// motion off sets the scale to 1, not to what it was before, so a scale chosen with the
// development keys is lost.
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
  // Raised on every call, also when the value has not changed.
  UpdateHourglassUsability.Invoke(value);
}

void GameplayManagerS::ShowInter(const std::string& location, std::function<void()> finish) {
  if (DataManagerS::StageUnlockedCount() > 1) {
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins()) {
      ads->ShowFull(location, std::move(finish));
      // From here the ad manager holds the callback; returning keeps it from being run below as
      // well.
      return;
    }
    engine::Log::Warning("GameplayManagerS: no AdManager in the scene; interstitial \"" + location +
                         "\" skipped");
  }
  // Reached with at most one stage unlocked or without an ad manager, so the caller's next move
  // still happens.
  if (finish) finish();
}

void GameplayManagerS::ToggleView(bool isThirdPerson) {
  if (VirtualCameraControllerS* cameras = VirtualCameraControllerS::Ins()) {
    cameras->ToggleView(isThirdPerson);
  } else {
    engine::Log::Error("GameplayManagerS::ToggleView: no VirtualCameraControllerS in the scene");
  }
}
