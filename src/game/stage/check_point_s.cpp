/*
 * Shows whether a stage is locked and runs the sequence for its first arrival. The look follows
 * the stage's own unlocked flag, read on the first frame and again on each game reset. A rider's
 * entry reaches Check only while that flag is unset; Check stores the progress, announces it and
 * starts DecideReward, which goes on after Check has returned.
 */
#include "game/stage/check_point_s.h"

#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/skin_data.h"
#include "game/datas/stage_clear_reward.h"
#include "game/datas/vehicle_data.h"
#include "game/level/level_sound.h"
#include "game/managers/gameplay_manager_s.h"
#include "kodo/audio/vibrator.h"
#include "kodo/pool/pool_objects.h"

void CheckPointS::OnFirstFrame() {
  KodoExtension::PoolObjects::PrepareEffect(particle.Get());
  OnLoadedNewWorld();
  GameplayManagerS::OnResetGame.Subscribe(this, &CheckPointS::OnLoadedNewWorld);
}

// A checkpoint without a stage counts as locked. The yaw is set at once and both ways, so a stage
// found locked after a reset turns back to 0.
void CheckPointS::OnLoadedNewWorld() {
  const StageDataS* stage = Stage.Get();
  const bool unlocked = stage && stage->IsUnlocked();
  SetUnlockState(unlocked);
  if (engine::Transform* m = main.Get())
    m->SetLocalRotation(engine::Quaternion::Euler(0, unlocked ? 180.0f : 0.0f, 0));
}

void CheckPointS::SetUnlockState(bool isUnlocked) {
  if (engine::SceneObject* g = unlockedGroup.Get()) g->SetActive(isUnlocked);
  if (engine::SceneObject* g = lockedGroup.Get()) g->SetActive(!isUnlocked);
}

void CheckPointS::OnPlayerEnter(PlayerS&) {
  const StageDataS* stage = Stage.Get();
  if (stage && !stage->IsUnlocked()) Check();
}

void CheckPointS::Check() {
  StageDataS* stage = Stage.Get();
  if (!stage) {
    engine::Log::Error("CheckPointS \"" + name() + "\": no stage (\"" + Stage.path() + "\")");
    return;
  }
  API::LogEvent::FirebaseLogger::LogEvent("reach_stage", API::LogEvent::Parameter("stage_id", stage->ID));
  KodoExtension::Vibrator::SoftVibrate();
  // Includes this stage: with 3 stored, 4 is saved and handed on to DecideReward.
  const int count = DataManagerS::StageUnlockedCount() + 1;
  DataManagerS::SetStageUnlockedCount(count);
  SetUnlockState(true);
  // Comes before the event, so listeners find the stage and the count already updated.
  stage->Unlock();
  OnUnlockStage.Invoke(stage);

  engine::Transform* m = main.Get();
  if (const KodoExtension::RecyclableObject* burst = particle.Get()) {
    KodoExtension::PoolObjects::Ins()->Spawn(burst, m ? m->position() : transform().position());
  }
  LevelSound::PlayAt(reachAudio, m ? m->position() : transform().position());
  if (m) engine::Tweens::LocalRotate(m, engine::Vector3{0, 180, 0}, 0.5f).SetUpdate(true);
  StartRoutine(DecideReward(count));
}

engine::Routine CheckPointS::DecideReward(int unlockedCount) {
  DataManagerS* data = DataManagerS::Ins();
  // Null when the catalogue is missing or its locked entry is not a vehicle; Advance is called all
  // the same.
  VehicleDataS* nextBike =
      data && data->BikeDatas() ? dynamic_cast<VehicleDataS*>(data->BikeDatas()->LockedSkin()) : nullptr;
  SkinDataS* nextSkin =
      data && data->ShopSkins() ? dynamic_cast<SkinDataS*>(data->ShopSkins()->LockedSkin()) : nullptr;
  // Real seconds: a pause must not hold the reward back.
  co_await engine::WaitRealSeconds(0.3f);
  OnStageClearReward.Invoke(StageClearProgress::Advance(unlockedCount, nextBike, nextSkin));
}
