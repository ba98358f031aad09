#include "game/datas/stage_clear_reward.h"

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/datas/app_remote_datas_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/settings_store_keys_s.h"
#include "kodo/core/game_extensions.h"

namespace {

/// One point for `item`; true when that completes it and unlocks it.
bool AddPoint(ShopDataS& item) {
  item.SetUnlockProgress(item.UnlockProgress() + 1);
  if (!item.CanUnlock()) return false;
  item.Unlock();
  return true;
}

void CountTowardsRating() {
  StageClearProgress::SetScreenCount(StageClearProgress::ScreenCount() + 1);
  const AppRemoteDatasS* remote = AppRemoteDatasS::Ins();
  if (!remote) {
    engine::Log::Warning("StageClearProgress: no AppRemoteDatasS in the scene; no rating prompt");
    return;
  }
  if (remote->UseRate && StageClearProgress::ScreenCount() >= remote->LevelToRate)
    KodoExtension::GameExtensions::RateApp();
}

}  // namespace

int StageClearProgress::ScreenCount() {
  return engine::SettingsStore::Current().GetInt(SettingsStoreKeysS::ClearStageOpenCount, 0);
}

void StageClearProgress::SetScreenCount(int value) {
  engine::SettingsStore::Current().SetInt(SettingsStoreKeysS::ClearStageOpenCount, value);
}

StageClearReward StageClearProgress::Advance(int unlockedCount, VehicleDataS* nextBike, SkinDataS* nextSkin) {
  StageClearReward reward;
  reward.bike = nextBike;
  reward.earnsScreen = (nextSkin || nextBike) && unlockedCount % DataManagerS::UnlockInterval == 0;
  if (!reward.earnsScreen) {
    // Unlocked whether or not it is claimed: the next clear moves on to the next vehicle.
    if (nextBike) reward.bikeUnlocked = AddPoint(*nextBike);
    return reward;
  }
  CountTowardsRating();
  if (nextSkin) {
    reward.skin = nextSkin;
    reward.skinFrom = nextSkin->UnlockPercent();
    // Unlocked whether or not it is claimed: a later screen moves on to the next skin.
    reward.skinUnlocked = AddPoint(*nextSkin);
    reward.skinTo = nextSkin->UnlockPercent();
  }
  return reward;
}
