#pragma once
// The opponent the player sees: a parkour bot dressed like a player (a random skin on a random vehicle
// at each connection), probing ground and walls with casts, leaning into turns, jumping and landing
// with the rider's own animations. It is heard where it is: its ride hum (quieter than the player's)
// and its jumps, landings and falls, within soundDistance of the listener; farther off it costs one
// distance check a frame.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/layer_mask.h"
#include "game/character/character_graphic_s.h"
#include "game/datas/configs/character_sound_config.h"
#include "npbot/bot/parkour_bot.h"

class CharacterAnimatorB;
namespace KodoExtension::Audio {
class AudioItem;
}

class SkaterBot : public NPBot::ParkourBot {
 public:
  engine::Ref<CharacterGraphicS> graphic;
  /// Link jumps with a bonus force above this play the super jump.
  float superJumpForce = 0;
  /// Forward offset of the probe shape's centre, local units.
  float groundOffsetZ = 0;
  /// Length of the probe capsule along the bot's forward axis.
  float groundCastLength = -20;
  /// Radius of the probe capsule, and its height above the bot's origin.
  float groundCastRadius = 0.3f;
  /// Reach of the wall probe beyond the capsule radius.
  float frontCheckDistance = 0.5f;
  engine::LayerMask groundLayer;
  /// The rider's sound set; none leaves the bot silent.
  engine::AssetRef<CharacterSoundConfigS> soundConfigs;
  /// Its sounds fade out linearly to silence at this distance from the listener, metres.
  float soundDistance = 40;
  /// The ride hum's gain beside the player's at the same speed.
  float rideVolume = 0.5f;

  // Steering, computed every frame.
  float steeringAngle = 0;
  float rotateAngle = 30;
  float angleWeight = 0;
  bool isMoving = false;

  /// Signed angle, degrees, from the body's rotation to the one the path wants: the angle between the
  /// two, positive when the shorter turn of the heading is positive.
  static float SteeringAngle(engine::Quaternion current, engine::Quaternion target);

  bool CheckGround(engine::RaycastHit& hit, float fallSpeed) override;
  bool CheckFront(engine::RaycastHit& hit) override;
  void OnConnected() override;
  void Calculation() override;
  void Die() override;
  void Revive() override;
  /// Gives the ride hum's player back: a bot that left is silent until it connects again.
  void OnRecycled() override;

  void OnFirstFrame() override;
  void OnDestroy() override;

  /// The ride hum's player while the bot races; nullptr otherwise.
  KodoExtension::Audio::AudioItem* RideItem() const;

  static void Reflect(engine::TypeBuilder<SkaterBot>& t) {
    NPBot::ParkourBot::Reflect(t);
    t.Field("graphic", &SkaterBot::graphic)
        .Field("superJumpForce", &SkaterBot::superJumpForce)
        .Field("groundOffsetZ", &SkaterBot::groundOffsetZ)
        .Field("groundCastLength", &SkaterBot::groundCastLength)
        .Field("groundCastRadius", &SkaterBot::groundCastRadius)
        .Field("frontCheckDistance", &SkaterBot::frontCheckDistance)
        .Field("groundLayer", &SkaterBot::groundLayer)
        .Field("soundConfigs", &SkaterBot::soundConfigs)
        .Field("soundDistance", &SkaterBot::soundDistance)
        .Field("rideVolume", &SkaterBot::rideVolume);
  }

 private:
  CharacterAnimatorB* Animator() const;
  void OnStartJump(float bonusForce);
  void OnFinishJump();
  /// Within soundDistance of the listener (none: nobody hears).
  bool Heard() const;
  /// One of `clips` in turn (the game's random sequence is left alone), where the bot is.
  void PlayHere(const std::vector<std::string>& clips);
  void PlayHere(const std::string& clip);
  void StartRideSound();
  void StopRideSound();
  void UpdateRideSound();

  engine::Ref<KodoExtension::Audio::AudioItem> rideItem_;
  std::size_t nextClip_ = 0;
};
