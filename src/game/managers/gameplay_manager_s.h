#pragma once
// The state of play: which rider is the player and where he is parented between platforms, the
// tuning, the play clock, slow motion, the camera view and the interstitial gate in front of the
// screens' moves (those moves are PlayMoves, in flow/).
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

class GameplayManagerS : public KodoExtension::Singleton<GameplayManagerS> {
 public:
  /// The one player; its object sits under this manager's object unless a platform carries it (so
  /// this object's transform is his home).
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
  /// After PlayMoves::RestartGame has sent the player back.
  static inline engine::Event<> OnResetGame;

  /// No interstitial before two stages are unlocked: `finish` runs at once then; otherwise the ad
  /// manager runs it when its ad flow ends.
  void ShowInter(const std::string& location, std::function<void()> finish);
  void ToggleView(bool isThirdPerson);

  void FrameTick() override;

  static void Reflect(engine::TypeBuilder<GameplayManagerS>& t);

 private:
  void ApplyDevelopmentTimeScale() const;

  float playTime = 0;
  bool canUseHourglass = false;
  bool isSlomotion = false;
  bool isPlaying_ = false;
};

/// The game's sound set of the gameplay manager's configs, or nullptr.
inline GameAudioConfigS* GameAudio() {
  GameplayManagerS* m = GameplayManagerS::Ins();
  GameConfigsS* configs = m ? m->Configs() : nullptr;
  return configs ? configs->Audio.Get() : nullptr;
}
