/*
 * Turns the rider's death, revival and speed boost into screens, vibration and analytics. OnCreate
 * finds the rider on the same object and subscribes to it; without one it logs an error and the
 * component does nothing more. A death starts a delayed routine whose handle is kept in
 * deathScreen_, so that a revival can stop it.
 */
#include "game/gui/player_feedback_s.h"

#include <string>

#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/stage_data.h"
#include "game/gui/play_gui_s.h"
#include "game/gui/rip_gui_s.h"
#include "game/player/player_s.h"
#include "kodo/audio/vibrator.h"
#include "kodo/gui/gui_controller.h"

void PlayerFeedbackS::OnCreate() {
  PlayerS* rider = sceneObject().GetComponent<PlayerS>();
  rider_ = rider;
  if (!rider) {
    engine::Log::Error("PlayerFeedbackS on \"" + sceneObject().name() + "\": no PlayerS on the object");
    return;
  }
  rider->onDied.Subscribe(this, &PlayerFeedbackS::OnDied);
  rider->onRevived.Subscribe(this, &PlayerFeedbackS::OnRevived);
  rider->onSpeedBoosted.Subscribe(this, &PlayerFeedbackS::OnSpeedBoosted);
}

// Asked at each event and not once at subscription, so the answer follows the rider's current role
// and this component's enabled state.
bool PlayerFeedbackS::ForThePlayer() const {
  const PlayerS* rider = rider_.Get();
  return rider && rider->ActsForThePlayer() && isActiveAndEnabled();
}

void PlayerFeedbackS::OnDied(bool canRevive) {
  if (!ForThePlayer()) return;
  // Stays empty when there is no data manager, world list or unlocked stage; the death is still
  // reported.
  std::string stageId;
  if (DataManagerS* data = DataManagerS::Ins(); data && data->Worlds()) {
    if (StageDataS* stage = data->Worlds()->GetLastUnlockedStage()) stageId = stage->ID;
  }
  API::LogEvent::FirebaseLogger::LogEvent("player_die", API::LogEvent::Parameter("stage_id", stageId));
  KodoExtension::Vibrator::SoftVibrate();
  KodoExtension::GUI::GUIController::Ins()->Close<PlayGUIS>();
  // The handle has to be kept: OnRevived uses it to stop the routine during the delay.
  deathScreen_ = StartRoutine(OpenDeathScreen(canRevive));
}

engine::Routine PlayerFeedbackS::OpenDeathScreen(bool canRevive) {
  co_await engine::WaitRealSeconds(kDeathScreenDelaySeconds);
  if (RipGUIS* rip = KodoExtension::GUI::GUIController::Ins()->Open<RipGUIS>()) rip->SetUp(canRevive);
}

// The routine is stopped before the ForThePlayer check, so a pending death screen is cancelled
// even if the rider no longer acts for the player.
void PlayerFeedbackS::OnRevived() {
  // Back to life before the death screen showed: it must not open over the ride.
  StopRoutine(deathScreen_);
  deathScreen_ = {};
  if (!ForThePlayer()) return;
  KodoExtension::GUI::GUIController::Ins()->Open<PlayGUIS>();
}

void PlayerFeedbackS::OnSpeedBoosted() {
  if (ForThePlayer()) KodoExtension::Vibrator::SoftVibrate();
}
