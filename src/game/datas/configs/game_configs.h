#pragma once
// Gameplay tuning. Only SlomoSpeed is read at run time; the rest are authoring values.
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/type_registry.h"
#include "engine/core/scene_object.h"
#include "game/datas/configs/game_audio_config.h"

class GameConfigsS : public engine::DataAsset {
 public:
  /// Seconds.
  float TimeView = 1.0f;
  float TimeWaitWin = 1.0f;
  float TimeWaitLose = 1.0f;
  int MaxReviveTime = 1;
  /// Time scale while slow motion is on; in (0, 1], refused otherwise.
  float SlomoSpeed = 0.3f;
  int BonusMoneyMult = 1;
  int MoneyWinReward = 0;
  engine::AssetRef<engine::SceneObject> CoinTemplate;
  engine::AssetRef<GameAudioConfigS> Audio;

  bool OnLoaded(std::string& error) override;

  static void Reflect(engine::TypeBuilder<GameConfigsS>& t);
};
