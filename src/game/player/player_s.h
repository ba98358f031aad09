#pragma once
// The one rider the player steers: speed, heading, vertical velocity, ground detection and slopes,
// the forces of level objects, and the actions (jumps, boosts, flying, shield, death, revival,
// placement, activation).
//
// Frame tick turns the object; the physics tick sets the body's whole velocity. The stick vector
// arrives once per frame on ControlPositionJoyStick::OnChangeMoveInput; the jump and fly flags are
// read from InputManagerS in the frame tick. Missing references (configs, graphic, camera) are
// reported once at creation and keep the player inactive.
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

namespace engine {
class CapsuleCollider;
class Rigidbody;
class SceneObject;
namespace ui {
class TextLabel;
}
class Transform;
}  // namespace engine
namespace KodoExtension::Audio {
class AudioItem;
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
  /// The camera whose yaw turns the stick into a world direction.
  engine::Ref<engine::Transform> _mcamera;
  engine::Ref<CharacterGraphicS> graphic;
  engine::Ref<engine::SceneObject> shield;
  engine::Ref<CameraRotatorS> cameraRotator;
  /// Along local z; its centre, height and radius place every probe.
  engine::Ref<engine::CapsuleCollider> horizontalCollider;
  /// The name over the rider.
  engine::Ref<engine::ui::TextLabel> nameText;
  engine::Ref<ParticlePlayer> boostParticle;

  // Movement state.
  engine::Vector3 groundNormal = engine::Vector3::Up();
  engine::Vector3 groundDirection;
  engine::Vector3 envForce;
  engine::Vector3 momentumForce;
  engine::Vector3 moveDirection;
  int jumpCount = 0;
  float flyVelocity = 0;
  float targetFlyVelocity = 0;
  float lastTimeBoost = 0;
  float lastTimeInGround = 0;
  float minFallVelocity = 0;
  float groundDistance = 0;
  bool isGrounded = true;
  bool isMoving = false;
  engine::Ref<InteractableGround> standingGround;

  float currentSpeed = 0;
  /// Extra top speed from boosts, 0..MaxBoostSpeed.
  float boostSpeed = 0;
  /// Lean, -1..1.
  float AngleWeight = 0;
  /// Extra top speed from the environment; level objects add and remove their amounts.
  float EnvSpeed = 0;
  /// Factor of the inertia target; ice adds and removes its amount.
  float EnvInertia = 0;
  bool HasMovingInput = false;
  bool HighJumpOn = false;
  bool DoubleJumpOn = false;
  bool RecoilOn = false;
  bool IsActivated = false;
  bool IsAlive = true;
  bool IsInvincible = false;
  bool IsJumping = false;
  bool IsFlying = false;
  bool HasFrontObstacle = false;
  /// Vertical velocity, positive up.
  float FallVelocity = 0;

  static inline engine::Event<> OnMove;
  /// A hard landing (the player does not die by it; listeners decide).
  static inline engine::Event<> OnDead;
  static inline engine::Event<bool> OnToggleFly;
  static inline engine::Event<> OnRevive;
  static inline engine::Event<> OnResetPosition;

  CharacterGraphicS* Graphic() const;
  bool IsGrounded() const { return isGrounded || IsFlying; }
  /// The tuning, or a new asset's defaults when the reference is missing.
  const PlayerMoveConfigsS& Configs() const;
  float Deceleration() const;
  float MaxSpeed() const;
  float Gravity() const;
  int maxJumpCount() const { return DoubleJumpOn ? 2 : 1; }
  engine::Vector3 FrontCastPosition() const;
  engine::Vector3 FrontSlopeCheckPosition() const;
  engine::Vector3 BackSlopeCheckPosition() const;
  /// False when a reference the controller needs is missing (then it stays inactive).
  bool IsComplete() const { return complete_; }

  void OnChangeMovementInput(engine::Vector2 input);
  void AddEnvForce(engine::Vector3 value) { envForce += value; }
  void RemoveGravity() { FallVelocity = 0; }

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
  void Revive();
  /// Stands at `point` facing its yaw; `refocus` swings the camera behind him.
  void SetPosition(const engine::Transform& point, bool refocus);
  /// Takes the position and only the yaw of `rotation`; clears speed and vertical velocity.
  void SetPosition(engine::Vector3 position, engine::Quaternion rotation);
  /// Steered and moving, unless references are missing.
  void Active();
  void Deactivate();
  void UpdateName(const std::string& name);

  void OnCreate() override;
  void OnFirstFrame() override;
  void FrameTick() override;
  void PhysicsTick() override;

  static void Reflect(engine::TypeBuilder<PlayerS>& t);

 private:
  CharacterAnimatorB* Animator() const;
  void GroundCheck();
  void Landing();
  void ActionInput();
  void UpdateFlyVelocity();
  void UpdateRotation();
  void UpdateVerticalVelocity(float step);
  engine::Vector3 SlopeCorrection(engine::Vector3 v) const;
  void PlayRandom(const std::vector<std::string>& clips) const;
  void PlaySfx(const std::string& clip) const;
  engine::Routine ShowSkinAndVehicleWhenLoaded();
  engine::Routine OpenDeathScreen(bool canRevive);

  engine::Ref<engine::Rigidbody> physicBody_;
  KodoExtension::Audio::AudioItem* cyclingItem_ = nullptr;
  // The death screen due a second after Die; a revival before then cancels it.
  engine::RoutineHandle deathScreen_{};
  bool complete_ = false;
  bool validated_ = false;  // the references were checked (on the first frame)
};
