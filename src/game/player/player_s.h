#pragma once
// A rider: speed, heading, vertical velocity, ground detection and slopes, the forces of level
// objects, and the actions (jumps, boosts, flying, shield, death, revival, placement, activation).
//
// Each physics tick the rider asks its controller (RiderController, by default the one on its own
// object) to fill its RiderControls, steers and acts on them, and sets the body's whole velocity.
// The frame tick probes with casts, turns the object and shows the ride (animator, camera, sound).
// Without a controller the rider is not steered. What a rider goes through is raised on its own
// events; the static events are the player's and are raised only by a rider that no code-driven
// controller drives. Missing references (configs, graphic, collider, body) are reported once on
// the first frame and keep the rider inactive.
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/datas/configs/character_sound_config.h"
#include "game/player/player_move_configs_s.h"
#include "game/player/rider_controls.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine
namespace KodoExtension::Audio {
class AudioItem;
}
namespace KodoExtension::UI {
class NamePlateFP;
}

class CameraRotatorS;
class CharacterAnimatorB;
class CharacterGraphicS;
class InteractableGround;
class ParticlePlayer;

class PlayerS : public engine::Component {
 public:
  // References, authored on the player template.
  engine::AssetRef<PlayerMoveConfigsS> moveConfigs;
  engine::AssetRef<CharacterSoundConfigS> soundConfigs;
  engine::Ref<CharacterGraphicS> graphic;
  engine::Ref<engine::SceneObject> shield;
  /// Told whether the rider is steered, and swung behind him on a placement that asks for it.
  engine::Ref<CameraRotatorS> cameraRotator;
  /// Along local z; its centre, height and radius place every probe.
  engine::Ref<engine::CapsuleCollider> horizontalCollider;
  /// The name over the rider.
  engine::Ref<KodoExtension::UI::NamePlateFP> nameText;
  engine::Ref<ParticlePlayer> boostParticle;

  // This rider's events, raised for every rider.
  /// A hard landing (the rider does not die by it; listeners decide).
  engine::Event<> onHardLanding;
  engine::Event<bool> onDied;  // can he be revived
  engine::Event<> onRevived;
  engine::Event<bool> onFlyToggled;
  /// Placed somewhere by SetPosition.
  engine::Event<> onPlaced;
  /// Each frame in which he is steered.
  engine::Event<> onSteered;
  /// A speed pickup added to his boost speed (BoostSpeed).
  engine::Event<> onSpeedBoosted;

  // The player's: the same moments, raised only for a rider that acts for the player.
  static inline engine::Event<> OnMove;
  /// A hard landing.
  static inline engine::Event<> OnDead;
  static inline engine::Event<bool> OnToggleFly;
  static inline engine::Event<> OnRevive;
  static inline engine::Event<> OnResetPosition;

  // Controls.
  /// Drives the rider from its next physics tick on; null leaves him unsteered. The record starts
  /// from rest either way.
  void SetController(RiderController* controller);
  RiderController* Controller() const { return controller_.Get(); }
  /// True unless a controller that does not act for the player drives him.
  bool ActsForThePlayer() const;
  /// The record as the last physics tick read it (requests already cleared).
  const RiderControls& Controls() const { return controls_; }

  // State.
  CharacterGraphicS* Graphic() const;
  /// Touching ground, or flying.
  bool IsGrounded() const { return onGround_ || flying_; }
  /// Touching ground (the ground cast hit while falling or resting).
  bool HasGroundContact() const { return onGround_; }
  bool IsActivated() const { return activated_; }
  bool IsAlive() const { return alive_; }
  bool IsInvincible() const { return invincible_; }
  bool IsJumping() const { return jumping_; }
  bool IsFlying() const { return flying_; }
  /// Rolling (hysteresis between a start and a stop speed).
  bool IsMoving() const { return moving_; }
  /// Steered this tick (the steering vector is not nearly zero).
  bool IsSteered() const { return steered_; }
  /// The front ray sees a wall.
  bool HasFrontObstacle() const { return frontObstacle_; }
  bool HasHighJump() const { return highJump_; }
  bool HasDoubleJump() const { return doubleJump_; }
  bool HasRecoil() const { return recoil_; }
  float CurrentSpeed() const { return currentSpeed_; }
  /// Extra top speed from boosts, 0..MaxBoostSpeed.
  float CurrentBoostSpeed() const { return boostSpeed_; }
  /// Extra top speed from the environment (level objects add and remove their amounts).
  float EnvironmentSpeed() const { return envSpeed_; }
  /// Factor of the inertia target (ice adds and removes its amount).
  float EnvironmentInertia() const { return envInertia_; }
  /// Pushes of force zones; decays toward zero.
  engine::Vector3 EnvironmentForce() const { return envForce_; }
  engine::Vector3 MomentumForce() const { return momentumForce_; }
  /// Vertical velocity, positive up.
  float FallVelocity() const { return fallVelocity_; }
  /// The lowest vertical velocity since he last left the ground (judges the landing).
  float LowestFallVelocity() const { return lowestFallVelocity_; }
  int JumpCount() const { return jumpCount_; }
  /// Lean, -1..1.
  float AngleWeight() const { return angleWeight_; }
  engine::Vector3 GroundNormal() const { return groundNormal_; }
  InteractableGround* StandingGround() const;
  /// The tuning, or a new asset's defaults when the reference is missing.
  const PlayerMoveConfigsS& Configs() const;
  float Deceleration() const;
  float MaxSpeed() const;
  float Gravity() const;
  int MaxJumpCount() const { return doubleJump_ ? 2 : 1; }
  engine::Vector3 FrontCastPosition() const;
  engine::Vector3 FrontSlopeCheckPosition() const;
  engine::Vector3 BackSlopeCheckPosition() const;
  /// False when a reference the rider needs is missing (then it stays inactive).
  bool IsComplete() const { return complete_; }

  // What level objects and boosters change.
  void AddEnvironmentSpeed(float value) { envSpeed_ += value; }
  void RemoveEnvironmentSpeed(float value) { envSpeed_ -= value; }
  void AddEnvironmentInertia(float value) { envInertia_ += value; }
  void RemoveEnvironmentInertia(float value) { envInertia_ -= value; }
  void AddEnvironmentForce(engine::Vector3 value) { envForce_ += value; }
  void SetHighJump(bool on) { highJump_ = on; }
  void SetDoubleJump(bool on) { doubleJump_ = on; }
  void SetRecoil(bool on) { recoil_ = on; }
  void RemoveGravity() { fallVelocity_ = 0; }
  /// Vertical velocity from now on, positive up (a set-up that starts him falling).
  void SetFallVelocity(float value) { fallVelocity_ = value; }
  /// Speed along the heading from now on (a set-up that starts him rolling).
  void SetCurrentSpeed(float value) { currentSpeed_ = value; }
  /// Boost speed from now on, without the boost's sound and trail (a set-up).
  void SetBoostSpeed(float value) { boostSpeed_ = value; }

  // Actions.
  void NormalJump();
  void Jump(float force);
  void SupperJump(float force);
  void BoostMaxSpeed();
  void BoostSpeed(float value);
  void StartFly() { ToggleFly(true); }
  void StopFly();
  void ToggleFly(bool isFly);
  void ToggleShield(bool active);
  void ReturnDefaultBike();
  void Die(bool canRevive);
  /// Back to life, back under the object he was created under (out of any platform that carried him).
  void Revive();
  /// Stands at `point` facing its yaw; `refocus` swings the camera behind him.
  void SetPosition(const engine::Transform& point, bool refocus);
  /// Takes the position and only the yaw of `rotation`; clears speed and vertical velocity.
  void SetPosition(engine::Vector3 position, engine::Quaternion rotation);
  /// Steered and moving, unless references are missing (reported).
  void Active();
  /// Steered and moving when complete, else inactive; quiet (a world load's end).
  void ActivateIfComplete() { activated_ = complete_; }
  /// Held still: environment amounts cleared, back under the object he was created under.
  void Deactivate();
  void UpdateName(const std::string& name);

  void OnCreate() override;
  void OnFirstFrame() override;
  void FrameTick() override;
  void PhysicsTick() override;
  /// The riding sound stops with the rider.
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<PlayerS>& t);

 private:
  CharacterAnimatorB* Animator() const;
  void GroundCheck();
  void Landing();
  void Steer(engine::Vector2 steer, float step);
  void Act(const RiderControls& controls);
  void UpdateFlyVelocity(const RiderControls& controls, float step);
  void ShowSteering();
  void UpdateRotation();
  void UpdateVerticalVelocity(float step);
  engine::Vector3 SlopeCorrection(engine::Vector3 v) const;
  void GoHome();
  void PlayRandom(const std::vector<std::string>& clips) const;
  void PlaySfx(const std::string& clip) const;
  engine::Routine ShowSkinAndVehicleWhenLoaded();

  engine::Ref<engine::Rigidbody> physicBody_;
  engine::Ref<RiderController> controller_;
  RiderControls controls_;
  engine::Ref<engine::Transform> home_;
  engine::Ref<KodoExtension::Audio::AudioItem> cyclingItem_;

  engine::Vector3 groundNormal_ = engine::Vector3::Up();
  engine::Vector3 groundDirection_;
  engine::Vector3 envForce_;
  engine::Vector3 momentumForce_;
  engine::Vector3 moveDirection_;
  engine::Ref<InteractableGround> standingGround_;
  int jumpCount_ = 0;
  float flyVelocity_ = 0;
  float targetFlyVelocity_ = 0;
  float lastTimeBoost_ = 0;
  float lastTimeInGround_ = 0;
  float lowestFallVelocity_ = 0;
  float groundDistance_ = 0;
  float currentSpeed_ = 0;
  float boostSpeed_ = 0;
  float angleWeight_ = 0;
  float envSpeed_ = 0;
  float envInertia_ = 0;
  float fallVelocity_ = 0;
  bool onGround_ = true;
  bool moving_ = false;
  // Set by the physics tick when he starts rolling; the frame tick shows it.
  bool startedMoving_ = false;
  bool steered_ = false;
  bool highJump_ = false;
  bool doubleJump_ = false;
  bool recoil_ = false;
  bool activated_ = false;
  bool alive_ = true;
  bool invincible_ = false;
  bool jumping_ = false;
  bool flying_ = false;
  bool frontObstacle_ = false;
  bool complete_ = false;
  bool validated_ = false;  // the references were checked (on the first frame)
};
