#pragma once
// The state of play: the player, the tuning, the play clock, slow motion, and the moves with which
// the death, stage-clear and restart screens take the game on (replay, skip, revive, restart, and
// the interstitial gate in front of them).
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/datas/booster/booster.h"
#include "game/datas/configs/game_configs.h"
#include "game/datas/stage/theme_config.h"
#include "game/player/player_s.h"
#include "kodo/core/singleton.h"

class CheckPointS;
class ListWorldDataS;

class GameplayManagerS : public KodoExtension::Singleton<GameplayManagerS> {
 public:
  /// The one player; its object sits under this manager's object unless a platform carries it.
  engine::Ref<PlayerS> player;
  engine::AssetRef<GameConfigsS> configs;
  /// Granted on revive.
  engine::AssetRef<BoosterS> shieldBooster;
  /// Authoring only: material resource paths and the theme the scene was lit with.
  std::vector<std::string> skyboxes;
  engine::AssetRef<ThemeConfigS> theme;

  PlayerS* Player() const { return player.Get(); }
  GameConfigsS* Configs() const { return configs.Get(); }

  /// Seconds of game time since start; never reset (a restart keeps it).
  float PlayTime() const { return playTime; }
  bool IsSlowmotion() const { return isSlomotion; }
  /// Time scale to the configured slow-motion speed (on) or 1 (off).
  void SetIsSlowmotion(bool value);
  bool CanUseHourglass() const { return canUseHourglass; }
  void SetCanUseHourglass(bool value);
  bool IsPlaying() const { return isPlaying_; }
  void SetIsPlaying(bool value) { isPlaying_ = value; }

  /// Play time in seconds, every frame after it grows.
  static inline engine::Event<float> OnUpdatePlayTime;
  static inline engine::Event<bool> UpdateSlomotion;
  static inline engine::Event<bool> UpdateHourglassUsability;
  /// After RestartGame has sent the player back.
  static inline engine::Event<> OnResetGame;

  /// Back to life at the start of the last unlocked checkpoint.
  void ReplayStage();
  /// Back to life at the start of the stage after the last unlocked one (from the last stage of
  /// the last world: the first stage). The skipped-to stage unlocks only when reached.
  void SkipStage();
  /// Back to life where the player died, with the shield booster running.
  void Revive();
  /// Stages back to their default unlock state (coins, items and the unlocked count stay), the
  /// player to the last stage unlocked by default, then OnResetGame.
  void RestartGame();
  /// The player at the checkpoint's start point, camera refocused.
  void Go(CheckPointS* stage);
  /// No interstitial before two stages are unlocked: `finish` runs at once then; otherwise the ad
  /// manager runs it when its ad flow ends.
  void ShowInter(const std::string& location, std::function<void()> finish);
  void ToggleView(bool isThirdPerson);

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<GameplayManagerS>& t);

 private:
  void ApplyDevelopmentTimeScale() const;
  /// The worlds catalogue, or null with an error naming `operation`.
  static ListWorldDataS* Worlds(const char* operation);
  PlayerS* RequirePlayer(const char* operation) const;

  float playTime = 0;
  bool canUseHourglass = false;
  bool isSlomotion = false;
  bool isPlaying_ = false;
};
