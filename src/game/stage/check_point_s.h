#pragma once
// The start of a stage. Touched while its stage is locked, it unlocks and saves the stage, counts it,
// turns to its unlocked look and, 0.3 s later, stores the reward (StageClearProgress: every second
// stage the stage-clear screen's skin point, otherwise a point for the next locked vehicle) and
// announces it for the screens to show.
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/datas/stage/stage_data.h"
#include "game/datas/stage_clear_reward.h"
#include "game/level/triggers/player_trigger_s.h"
#include "kodo/pool/recyclable_object.h"

class CheckPointS : public PlayerTriggerS {
 public:
  /// The stage that begins here.
  engine::AssetRef<StageDataS> Stage;
  /// Pooled burst shown when reached; may be absent.
  engine::AssetRef<KodoExtension::RecyclableObject> particle;
  /// Resource path of the sound played when reached.
  std::string reachAudio;
  engine::Ref<engine::SceneObject> unlockedGroup;
  engine::Ref<engine::SceneObject> lockedGroup;
  /// The turning part: yaw 0 while locked, 180 once unlocked.
  engine::Ref<engine::Transform> main;
  /// Where, and facing where, the player stands when placed at this stage.
  engine::Ref<engine::Transform> StartPoint;

  /// A stage reached for the first time.
  static inline engine::Event<StageDataS*> OnUnlockStage;
  /// 0.3 s of real time after OnUnlockStage: what the clear earned, already stored.
  static inline engine::Event<const StageClearReward&> OnStageClearReward;

  void SetUnlockState(bool isUnlocked);
  /// The first arrival at the stage.
  void Check();
  /// After a restart: shows the stored state again.
  void OnLoadedNewWorld();

  void OnPlayerEnter(PlayerS& player) override;
  void OnFirstFrame() override;

  static void Reflect(engine::TypeBuilder<CheckPointS>& t) {
    t.Field("Stage", &CheckPointS::Stage)
        .Field("particle", &CheckPointS::particle)
        .Field("reachAudio", &CheckPointS::reachAudio)
        .Field("unlockedGroup", &CheckPointS::unlockedGroup)
        .Field("lockedGroup", &CheckPointS::lockedGroup)
        .Field("main", &CheckPointS::main)
        .Field("StartPoint", &CheckPointS::StartPoint);
  }

 private:
  engine::Routine DecideReward(int unlockedCount);
};
