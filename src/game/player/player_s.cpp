#include "game/player/player_s.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text_label.h"
#include "game/camera/camera_rotator_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/character_model_s.h"
#include "game/character/particle_player.h"
#include "game/input/control_position_joy_stick.h"
#include "game/player/player_standing.h"
#include "kodo/audio/audio_item.h"

using engine::Quaternion;
using engine::Time;
using engine::Vector3;
namespace mathf = engine::mathf;

namespace {

constexpr float kFrontSkin = 0.05f;

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void PlayerS::Reflect(engine::TypeBuilder<PlayerS>& t) {
  t.Field("moveConfigs", &PlayerS::moveConfigs)
      .Field("soundConfigs", &PlayerS::soundConfigs)
      .Field("_mcamera", &PlayerS::_mcamera)
      .Field("graphic", &PlayerS::graphic)
      .Field("shield", &PlayerS::shield)
      .Field("cameraRotator", &PlayerS::cameraRotator)
      .Field("horizontalCollider", &PlayerS::horizontalCollider)
      .Field("nameText", &PlayerS::nameText)
      .Field("boostParticle", &PlayerS::boostParticle);
}

const PlayerMoveConfigsS& PlayerS::Configs() const {
  if (const PlayerMoveConfigsS* c = moveConfigs.Get()) return *c;
  // Readers such as the boost trail may ask a player whose tuning is missing.
  static const PlayerMoveConfigsS defaults;
  return defaults;
}

float PlayerS::Deceleration() const {
  const PlayerMoveConfigsS& c = Configs();
  return std::max(0.0f, IsGrounded() ? c.DecelerationGround : c.DecelerationAir);
}

float PlayerS::MaxSpeed() const {
  const PlayerMoveConfigsS& c = Configs();
  if (IsFlying) return c.FlyMoveSpeed + boostSpeed;
  return std::max(0.0f, c.BaseMoveSpeed + boostSpeed + EnvSpeed);
}

float PlayerS::Gravity() const {
  const PlayerMoveConfigsS& c = Configs();
  return RecoilOn ? c.GravityRecoil : c.Gravity;
}

Vector3 PlayerS::FrontCastPosition() const {
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  return cap.transform().TransformPoint(cap.center + Vector3::Up() * cap.radius +
                                        Vector3::Forward() * (cap.height / 2));
}

Vector3 PlayerS::FrontSlopeCheckPosition() const {
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  return cap.transform().TransformPoint(cap.center + Vector3::Up() * 0.1f +
                                        Vector3::Forward() * (cap.height / 2));
}

Vector3 PlayerS::BackSlopeCheckPosition() const {
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  return cap.transform().TransformPoint(cap.center + Vector3::Up() * 0.1f -
                                        Vector3::Forward() * (cap.height / 2));
}

CharacterGraphicS* PlayerS::Graphic() const { return graphic.Get(); }

CharacterAnimatorB* PlayerS::Animator() const {
  CharacterGraphicS* g = graphic.Get();
  CharacterModelS* model = g ? g->Character() : nullptr;
  return model ? model->Animator() : nullptr;
}

void PlayerS::OnCreate() {
  physicBody_ = sceneObject().GetComponent<engine::Rigidbody>();
  ControlPositionJoyStick::OnChangeMoveInput.Subscribe(this, &PlayerS::OnChangeMovementInput);
  isGrounded = true;
  IsAlive = true;
}

// ---------------------------------------------------------------------------------------------
// Frame tick

void PlayerS::FrameTick() {
  if (!complete_ || !graphic.Get()) return;
  const PlayerMoveConfigsS& c = Configs();
  const float dt = Time::deltaTime();
  if (CharacterAnimatorB* anim = Animator()) anim->targetGroundWeight = isGrounded ? 1.0f : 0.0f;

  envForce = Vector3::Lerp(envForce, Vector3::Zero(), mathf::Clamp01(c.EnvReduceSpeed * dt));
  if (Time::time() > lastTimeBoost + c.TimeToReduceBoostSpeed) {
    boostSpeed = MoveTowards(boostSpeed, 0, c.MovementBoostReduceSpeed * dt);
  }

  // A wall ahead holds the speed down; once past its edge the rider has lost his run-up. The ray
  // starts a skin behind the probe: pressed against a wall the probe lies on its face, where a ray
  // would not see it.
  engine::RaycastHit hit;
  const Vector3 forward = transform().forward();
  const bool front = engine::Physics::Raycast(FrontCastPosition() - forward * kFrontSkin, forward,
                                              0.1f + kFrontSkin, c.GroundLayer, hit);
  if (front) {
    currentSpeed = std::min(currentSpeed, 3.0f);
  } else if (HasFrontObstacle) {
    currentSpeed = 0;
  }
  HasFrontObstacle = front;

  if (cyclingItem_) {
    const bool riding = Time::timeScale() >= 0.1f && !IsFlying && currentSpeed > 5 && isGrounded;
    if (riding) {
      cyclingItem_->UnpauseImmedietely();
    } else {
      cyclingItem_->PauseImmedietely();
    }
  }

  if (IsActivated && IsAlive) {
    GroundCheck();
    ActionInput();
    UpdateFlyVelocity();
    UpdateRotation();
  }
}

void PlayerS::GroundCheck() {
  if (IsFlying) {
    IsJumping = false;
    isGrounded = true;
    jumpCount = 0;
    return;
  }
  const PlayerMoveConfigsS& c = Configs();
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  const engine::Transform& ct = cap.transform();
  const float half = cap.height / 2 - cap.radius;
  const Vector3 p1 = ct.TransformPoint(cap.center + Vector3::Forward() * half);
  const Vector3 p2 = ct.TransformPoint(cap.center - Vector3::Forward() * half);
  engine::RaycastHit hit;
  const bool found = engine::Physics::CapsuleCast(p1, p2, cap.radius - 0.1f, Vector3::Down(),
                                                  c.GroundCheckDistance, c.GroundLayer, hit);

  groundNormal = found && Vector3::Angle(hit.normal, Vector3::Up()) < 85.0f ? hit.normal : Vector3::Up();

  InteractableGround* candidate =
      found && hit.collider ? hit.collider->sceneObject().GetComponent<InteractableGround>() : nullptr;
  InteractableGround* previous = standingGround.Get();
  if (candidate) {
    if (previous && previous != candidate) {
      previous->OnPlayerExit(*this);
      candidate->OnPlayerLanded(*this);
    } else if (!previous) {
      candidate->OnPlayerLanded(*this);
    }
    candidate->OnPlayerStanding(*this);
  } else if (previous) {
    previous->OnPlayerExit(*this);
  }
  standingGround = candidate;

  if (found && hit.collider && FallVelocity < 0) {
    if (auto* standing = hit.collider->sceneObject().GetComponent<IPlayerStanding>()) {
      standing->OnPlayerStanding(*this);
      if (standing->IsSkipNextLogics(*this)) return;
    }
    groundDistance = hit.distance;
    lastTimeInGround = static_cast<float>(Time::time());
    jumpCount = 0;
    IsJumping = false;
    if (!isGrounded && !IsFlying) Landing();
    isGrounded = true;
  } else {
    isGrounded = false;
  }
}

void PlayerS::Landing() {
  if (CharacterAnimatorB* anim = Animator()) anim->DoAction(ActionType::Land);
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlayRandom(sounds->LandingSounds);
  if (minFallVelocity <= Configs().HardLandingVelocity) OnDead.Invoke();
}

void PlayerS::UpdateRotation() {
  const PlayerMoveConfigsS& c = Configs();
  engine::Transform& t = transform();
  const Vector3 direction = HasMovingInput ? moveDirection : t.forward();
  groundDirection = Vector3::ProjectOnPlane(direction, groundNormal);
  if (groundDirection.SqrMagnitude() < 1e-10f) return;
  const Quaternion target = Quaternion::LookRotation(groundDirection, Vector3::Up());
  t.SetRotation(Quaternion::Lerp(t.rotation(), target, Time::deltaTime() * c.RotationSpeed));
}

// ---------------------------------------------------------------------------------------------
// Move input

void PlayerS::OnChangeMovementInput(engine::Vector2 input) {
  if (!complete_ || !IsActivated || !IsAlive) return;
  const PlayerMoveConfigsS& c = Configs();
  const float dt = Time::deltaTime();
  const engine::Transform& t = transform();

  const float cameraYaw = _mcamera.Get() ? _mcamera.Get()->eulerAngles().y : 0.0f;
  moveDirection = Quaternion::Euler(0, cameraYaw, 0) * Vector3{input.x, 0, input.y};
  moveDirection.y = 0;

  currentSpeed = MoveTowards(currentSpeed, 0, Deceleration() * dt);
  HasMovingInput = input.x * input.x + input.y * input.y > 0.01f;
  if (CameraRotatorS* rotator = cameraRotator.Get()) rotator->NeedRefocus = HasMovingInput;
  graphic.Get()->SetMoveSpeed(HasMovingInput ? 1.0f : 0.0f);

  if (HasMovingInput) {
    OnMove.Invoke();
    const Quaternion current = t.rotation();
    const Quaternion target = Quaternion::LookRotation(moveDirection, Vector3::Up());
    const float dot = std::fabs(Quaternion::Dot(current, target));
    const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * mathf::kRad2Deg;
    if (angle < c.MinRotateAngle) {
      currentSpeed =
          MoveTowards(currentSpeed, MaxSpeed(), (1 - angle / c.MinRotateAngle) * c.Acceleration * dt);
    }
    const float turn = mathf::DeltaAngle(current.EulerAngles().y, target.EulerAngles().y);
    const float sign = turn > 0 ? 1.0f : (turn < 0 ? -1.0f : 0.0f);
    AngleWeight = c.MaxAngleWeight > 0 ? sign * std::min(angle, c.MaxAngleWeight) / c.MaxAngleWeight : sign;
  } else {
    AngleWeight = 0;
  }

  CharacterAnimatorB* anim = Animator();
  if (anim) anim->targetAngle = AngleWeight;

  if (isMoving) {
    if (currentSpeed < 0.1f) isMoving = false;
  } else if (currentSpeed > 0.5f) {
    isMoving = true;
    if (anim && IsGrounded() && !IsJumping && !IsFlying && anim->NeedBoost) anim->DoAction(ActionType::Boost);
  }

  if (anim) {
    const bool braking =
        !HasMovingInput && isMoving && IsGrounded() && !IsFlying && momentumForce.Magnitude() < 0.1f;
    const AnimationState state = braking ? AnimationState::Brake : AnimationState::Drive;
    if (anim->CurrentState != state) anim->ChangeState(state);
  }
}

// ---------------------------------------------------------------------------------------------
// Physics tick

void PlayerS::PhysicsTick() {
  engine::Rigidbody* body = physicBody_.Get();
  if (!complete_ || !body) return;
  const PlayerMoveConfigsS& c = Configs();
  const float step = Time::fixedDeltaTime();
  if (!IsActivated) {
    body->SetVelocity(Vector3::Zero());
    return;
  }
  UpdateVerticalVelocity(step);

  const Vector3 f = transform().forward();
  momentumForce =
      Vector3::MoveTowards(momentumForce, f * currentSpeed * EnvInertia, step * c.UpdateInertiaSpeed);
  Vector3 h = f * currentSpeed + momentumForce;
  const float maxSpeed = MaxSpeed();
  if (h.Magnitude() > maxSpeed) h = h.Normalized() * maxSpeed;
  Vector3 v{h.x + envForce.x, FallVelocity + envForce.y, h.z + envForce.z};
  if (!IsJumping && !IsFlying) v = SlopeCorrection(v);
  body->SetVelocity(v);
}

void PlayerS::UpdateVerticalVelocity(float step) {
  const PlayerMoveConfigsS& c = Configs();
  if (IsFlying) {
    minFallVelocity = 0;
    FallVelocity = flyVelocity;
  } else if (isGrounded) {
    // Pressed gently into the ground so that small bumps do not launch the rider.
    if (!IsJumping && groundDistance < 0.3f) FallVelocity = mathf::Lerp(FallVelocity, -3.0f, step * 4);
    minFallVelocity = FallVelocity;
  } else {
    FallVelocity = std::max(FallVelocity - Gravity() * step, c.MinFallVelocity);
    minFallVelocity = std::min(minFallVelocity, FallVelocity);
  }
}

Vector3 PlayerS::SlopeCorrection(Vector3 v) const {
  const PlayerMoveConfigsS& c = Configs();
  engine::RaycastHit hit;
  auto counts = [&](Vector3 origin) {
    if (!engine::Physics::Raycast(origin, Vector3::Down(), c.SlopeRayDistance, c.GroundLayer, hit))
      return false;
    const float angle = Vector3::Angle(Vector3::Up(), hit.normal);
    return angle >= c.SlopeAngleMin && angle <= c.SlopeAngleMax;
  };
  if (!counts(FrontSlopeCheckPosition()) && !counts(BackSlopeCheckPosition())) return v;
  const float r = horizontalCollider.Get()->radius;
  if (hit.distance > r + 0.4f) return v;
  Vector3 along = Vector3::ProjectOnPlane(v, hit.normal).Normalized() * currentSpeed;
  if (hit.distance > r + 0.2f) along.y -= 2;
  return along;
}
