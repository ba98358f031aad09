/*
 * Drives the rider's body by rebuilding its velocity from his own state in the physics tick.
 * PhysicsTick asks the controller for controls, lets Steer and Act change speed and jump state,
 * then combines forward speed, momentum, vertical velocity and environment force and writes the
 * result to the body. FrameTick does the sensing: it probes for walls and ground, turns the
 * transform and feeds animation and sound. The two ticks meet in shared fields such as
 * currentSpeed_, onGround_, frontObstacle_ and steered_, so a change in one must allow for the
 * other running more or less often.
 */
#include "game/player/player_s.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion_yaw.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/camera_rotator_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/character_model_s.h"
#include "game/character/particle_player.h"
#include "game/character/ride_sound.h"
#include "game/player/player_standing.h"
#include "kodo/audio/audio_item.h"
#include "kodo/gui/ui/name_plate.h"

using engine::Quaternion;
using engine::Time;
using engine::Vector3;
namespace mathf = engine::mathf;

namespace {

// The front ray: starts a skin behind the probe and reaches this far ahead of it.
constexpr float kFrontSkin = 0.05f;
constexpr float kFrontRayLength = 0.1f;
/// Top speed while a wall is ahead.
constexpr float kWallSpeed = 3.0f;
/// The ground cast's capsule is this much thinner than the collider, so walls beside him miss.
constexpr float kGroundCastInset = 0.1f;
/// Steeper hits are walls: the ground normal stays up.
constexpr float kMaxGroundAngle = 85.0f;
/// The slope rays start this high over the collider's centre.
constexpr float kSlopeProbeHeight = 0.1f;
/// A slope hit this far below the collider's radius is followed; between the pull margin and this
/// he is also pulled down onto it.
constexpr float kSlopeFollowMargin = 0.4f;
constexpr float kSlopePullMargin = 0.2f;
constexpr float kSlopePullSpeed = 2.0f;
/// Resting on the ground he is pressed gently into it, so that small bumps do not launch him.
constexpr float kGroundPressDistance = 0.3f;
// Must stay negative: GroundCheck accepts ground only while fallVelocity_ is below zero.
constexpr float kGroundPressVelocity = -3.0f;
constexpr float kGroundPressRate = 4.0f;
/// Steering shorter than this (squared) is none.
constexpr float kSteerDeadZoneSquared = 0.01f;
/// Rolling starts above the first speed and stops below the second.
constexpr float kStartMovingSpeed = 0.5f;
// The gap between the two speeds keeps moving_ from flickering, and the boost animation from
// restarting, when his speed hovers around one value.
constexpr float kStopMovingSpeed = 0.1f;
/// He brakes visibly only when momentum hardly carries him.
constexpr float kBrakeMaxMomentum = 0.1f;

// Lands exactly on the target when it is within reach: 4.9 toward 5 by 0.3 gives 5. maxDelta must
// not be negative, or the value would run away from the target.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void PlayerS::Reflect(engine::TypeBuilder<PlayerS>& t) {
  t.Field("moveConfigs", &PlayerS::moveConfigs)
      .Field("soundConfigs", &PlayerS::soundConfigs)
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
  // Clamped because a negative rate would make MoveTowards speed him up.
  return std::max(0.0f, IsGrounded() ? c.DecelerationGround : c.DecelerationAir);
}

float PlayerS::MaxSpeed() const {
  const PlayerMoveConfigsS& c = Configs();
  // Flight ignores the ground's envSpeed_.
  if (flying_) return c.FlyMoveSpeed + boostSpeed_;
  // A strongly slowing ground brings the limit down to 0, not below: base 5, boost 2 and envSpeed_
  // -10 give 0. A negative limit would turn his velocity around where PhysicsTick scales to it.
  return std::max(0.0f, c.BaseMoveSpeed + boostSpeed_ + envSpeed_);
}

float PlayerS::Gravity() const {
  const PlayerMoveConfigsS& c = Configs();
  return recoil_ ? c.GravityRecoil : c.Gravity;
}

// The capsule lies along its local forward axis, so half its height reaches the nose. Raised by
// the radius, the probe sits level with its top: height 2 and radius 0.5 put it at (0, 0.5, 1)
// from the centre, and obstacles lower than that pass under the ray. The collider is used
// unchecked, so callers must have seen complete_.
Vector3 PlayerS::FrontCastPosition() const {
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  return cap.transform().TransformPoint(cap.center + Vector3::Up() * cap.radius +
                                        Vector3::Forward() * (cap.height / 2));
}

// On flat ground a ray down from here travels about the radius plus kSlopeProbeHeight, for example
// 0.6 with radius 0.5. SlopeCorrection's margins are measured against the radius in the same way.
Vector3 PlayerS::FrontSlopeCheckPosition() const {
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  return cap.transform().TransformPoint(cap.center + Vector3::Up() * kSlopeProbeHeight +
                                        Vector3::Forward() * (cap.height / 2));
}

Vector3 PlayerS::BackSlopeCheckPosition() const {
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  return cap.transform().TransformPoint(cap.center + Vector3::Up() * kSlopeProbeHeight -
                                        Vector3::Forward() * (cap.height / 2));
}

CharacterGraphicS* PlayerS::Graphic() const { return graphic.Get(); }

InteractableGround* PlayerS::StandingGround() const { return standingGround_.Get(); }

// Looked up afresh on each call, since the model can be changed during play. It is null while the
// graphic, model or animator is missing, so callers must check.
CharacterAnimatorB* PlayerS::Animator() const {
  CharacterGraphicS* g = graphic.Get();
  CharacterModelS* model = g ? g->Character() : nullptr;
  return model ? model->Animator() : nullptr;
}

void PlayerS::OnCreate() {
  physicBody_ = sceneObject().GetComponent<engine::Rigidbody>();
  // A controller assigned earlier is kept; the one on this object is only the fallback.
  if (!controller_.Get()) controller_ = sceneObject().GetComponent<RiderController>();
  // Remembered for GoHome, as he may later be put under another parent.
  home_ = transform().parent();
  onGround_ = true;
  alive_ = true;
  // Resolved now, with the clips it names, not on the first landing or boost: that would read and
  // decode files inside a frame of play.
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) {
    for (const std::vector<std::string>* list : {&sounds->JumpSounds, &sounds->LandingSounds}) {
      for (const std::string& clip : *list) {
        if (!clip.empty()) (void)engine::AudioClips::Load(clip);
      }
    }
    for (const std::string* clip :
         {&sounds->Boost, &sounds->CyclingSound, &sounds->deadSound, &sounds->Shield, &sounds->SupperJump}) {
      if (!clip->empty()) (void)engine::AudioClips::Load(*clip);
    }
  }
}

void PlayerS::SetController(RiderController* controller) {
  controller_ = controller;
  // Otherwise the old controller's steering and requests would carry on, above all when the new
  // controller is null and writes no controls.
  controls_ = {};
}

bool PlayerS::ActsForThePlayer() const {
  const RiderController* c = controller_.Get();
  // A rider without a controller counts as the player's.
  return !c || c->ActsForThePlayer();
}

// ---------------------------------------------------------------------------------------------
// Frame tick

void PlayerS::OnDisable() {
  if (KodoExtension::Audio::AudioItem* cycling = cyclingItem_.Get()) cycling->PauseImmedietely();
}

// Fading forces, the wall probe and the riding sound go on even for a dead or inactive rider; only
// the last block needs him activated and alive.
void PlayerS::FrameTick() {
  if (!complete_ || !graphic.Get()) return;
  const PlayerMoveConfigsS& c = Configs();
  const float dt = Time::deltaTime();
  if (CharacterAnimatorB* anim = Animator()) anim->targetGroundWeight = onGround_ ? 1.0f : 0.0f;

  // Removes a share of what is left: a rate of 2 and a frame of 0.1 s take 20 percent. The clamp
  // keeps a long frame from overshooting into the opposite direction.
  envForce_ = Vector3::Lerp(envForce_, Vector3::Zero(), mathf::Clamp01(c.EnvReduceSpeed * dt));
  // The boost stays whole for the hold time and then falls evenly: 5 at a reduce speed of 2 is
  // gone 2.5 seconds later.
  if (Time::time() > lastTimeBoost_ + c.TimeToReduceBoostSpeed) {
    boostSpeed_ = MoveTowards(boostSpeed_, 0, c.MovementBoostReduceSpeed * dt);
  }

  // A wall ahead holds the speed down; once past its edge the rider has lost his run-up. The ray
  // starts a skin behind the probe: pressed against a wall the probe lies on its face, where a ray
  // would not see it.
  engine::RaycastHit hit;
  const Vector3 forward = transform().forward();
  const bool front = engine::Physics::Raycast(FrontCastPosition() - forward * kFrontSkin, forward,
                                              kFrontRayLength + kFrontSkin, c.GroundLayer, hit);
  // At 9 he is held to 3 while the ray hits, drops to 0 in the first frame without a hit, and may
  // then accelerate again.
  if (front) {
    currentSpeed_ = std::min(currentSpeed_, kWallSpeed);
  } else if (frontObstacle_) {
    currentSpeed_ = 0;
  }
  frontObstacle_ = front;

  if (KodoExtension::Audio::AudioItem* cycling = cyclingItem_.Get()) {
    // A slowed or stopped time scale silences the riding sound too. Pausing and unpausing happen
    // only when the source is not yet in that state.
    const bool riding = Time::timeScale() >= RideSound::kMinTimeScale && !flying_ &&
                        currentSpeed_ > RideSound::kMinSpeed && onGround_;
    engine::AudioSource* source = cycling->Source();
    if (riding) {
      if (source->isPaused()) cycling->UnpauseImmedietely();
      const RideSound::Level level = RideSound::At(currentSpeed_, c.BaseMoveSpeed + c.MaxBoostSpeed);
      source->pitch = level.pitch;
      source->volume = level.gain;
    } else if (!source->isPaused()) {
      cycling->PauseImmedietely();
    }
  }

  // GroundCheck comes first because UpdateRotation projects onto the groundNormal_ it finds.
  if (activated_ && alive_) {
    GroundCheck();
    UpdateRotation();
    ShowSteering();
  }
}

void PlayerS::GroundCheck() {
  // Flight counts as standing on the ground, so he has all his jumps when it ends and no landing
  // is played during it.
  if (flying_) {
    jumping_ = false;
    onGround_ = true;
    jumpCount_ = 0;
    return;
  }
  const PlayerMoveConfigsS& c = Configs();
  const engine::CapsuleCollider& cap = *horizontalCollider.Get();
  const engine::Transform& ct = cap.transform();
  // Distance from the centre to each end sphere: height 2 and radius 0.5 give 0.5. The cast below
  // uses a thinner radius, so even at rest on flat ground the hit distance is about
  // kGroundCastInset, not 0.
  const float half = cap.height / 2 - cap.radius;
  const Vector3 p1 = ct.TransformPoint(cap.center + Vector3::Forward() * half);
  const Vector3 p2 = ct.TransformPoint(cap.center - Vector3::Forward() * half);
  engine::RaycastHit hit;
  const bool found = engine::Physics::CapsuleCast(p1, p2, cap.radius - kGroundCastInset, Vector3::Down(),
                                                  c.GroundCheckDistance, c.GroundLayer, hit);

  // With no hit or one too steep, the normal is straight up, which levels him out in the air.
  groundNormal_ =
      found && Vector3::Angle(hit.normal, Vector3::Up()) < kMaxGroundAngle ? hit.normal : Vector3::Up();

  InteractableGround* candidate =
      found && hit.collider ? hit.collider->sceneObject().GetComponent<InteractableGround>() : nullptr;
  InteractableGround* previous = standingGround_.Get();
  // Moving from one ground to another calls exit on the old, landed on the new, then standing on
  // the new; staying on the same one calls standing only.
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
  // Stored after the callbacks, so StandingGround() still returns the previous ground while they
  // run.
  standingGround_ = candidate;

  // Just after a jump the ground is still within the cast's reach. Without the test for downward
  // velocity, jumpCount_ and jumping_ would be reset while he rises, and he could jump without
  // limit.
  if (found && hit.collider && fallVelocity_ < 0) {
    if (auto* standing = hit.collider->sceneObject().GetComponent<IPlayerStanding>()) {
      standing->OnPlayerStanding(*this);
      // Leaves onGround_, jumping_ and jumpCount_ as they are, so a jump begun in the callback
      // above is not undone.
      if (standing->IsSkipNextLogics(*this)) return;
    }
    groundDistance_ = hit.distance;
    lastTimeInGround_ = static_cast<float>(Time::time());
    jumpCount_ = 0;
    jumping_ = false;
    // Compared before onGround_ is set below; this is what makes a landing happen once per fall.
    if (!onGround_ && !flying_) Landing();
    onGround_ = true;
  } else {
    onGround_ = false;
  }
}

void PlayerS::Landing() {
  if (CharacterAnimatorB* anim = Animator()) anim->DoAction(ActionType::Land);
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlayRandom(sounds->LandingSounds);
  // Compares the fastest fall since he left the ground, not the speed at contact: with a threshold
  // of -20, a lowest value of -22 is hard and -15 is not. Only the events are raised here; alive_
  // stays unchanged.
  if (lowestFallVelocity_ <= Configs().HardLandingVelocity) {
    onHardLanding.Invoke();
    if (ActsForThePlayer()) OnDead.Invoke();
  }
}

void PlayerS::UpdateRotation() {
  const PlayerMoveConfigsS& c = Configs();
  engine::Transform& t = transform();
  // Without steering he keeps his heading but still tilts to follow the ground.
  const Vector3 direction = steered_ ? moveDirection_ : t.forward();
  groundDirection_ = Vector3::ProjectOnPlane(direction, groundNormal_);
  // A direction along the normal leaves no projection, and LookRotation needs one to face.
  if (groundDirection_.SqrMagnitude() < 1e-10f) return;
  const Quaternion target = Quaternion::LookRotation(groundDirection_, Vector3::Up());
  // Turns by a share of the remaining angle: RotationSpeed 3 in a 0.02 s frame covers about 6
  // percent.
  t.SetRotation(Quaternion::Lerp(t.rotation(), target, Time::deltaTime() * c.RotationSpeed));
}

void PlayerS::ShowSteering() {
  if (CameraRotatorS* rotator = cameraRotator.Get()) rotator->NeedRefocus = steered_;
  graphic.Get()->SetMoveSpeed(steered_ ? 1.0f : 0.0f);
  if (steered_) {
    onSteered.Invoke();
    if (ActsForThePlayer()) OnMove.Invoke();
  }
  CharacterAnimatorB* anim = Animator();
  if (!anim) {
    startedMoving_ = false;
    return;
  }
  anim->targetAngle = angleWeight_;
  // The exchange stands first so that the flag is used up even when the other conditions fail; a
  // start made in the air must not play the boost animation after landing.
  if (std::exchange(startedMoving_, false) && IsGrounded() && !jumping_ && !flying_ && anim->NeedBoost)
    anim->DoAction(ActionType::Boost);
  const bool braking =
      !steered_ && moving_ && IsGrounded() && !flying_ && momentumForce_.Magnitude() < kBrakeMaxMomentum;
  const AnimationState state = braking ? AnimationState::Brake : AnimationState::Drive;
  // Changed only on a difference, so the running state is not restarted each frame.
  if (anim->CurrentState != state) anim->ChangeState(state);
}

// ---------------------------------------------------------------------------------------------
// Physics tick

void PlayerS::PhysicsTick() {
  // Asked before the early returns, so the controller gives up its latched requests even while he
  // is inactive; they are cleared below instead of firing on activation.
  if (RiderController* controller = controller_.Get()) controller->WriteControls(controls_);
  engine::Rigidbody* body = physicBody_.Get();
  if (!complete_ || !body) {
    controls_.ClearRequests();
    return;
  }
  const PlayerMoveConfigsS& c = Configs();
  const float step = Time::fixedDeltaTime();
  if (!activated_) {
    controls_.ClearRequests();
    body->SetVelocity(Vector3::Zero());
    return;
  }
  // A dead rider skips steering and actions, but gravity and fading momentum still move his body.
  if (alive_) {
    Steer(controls_.steer, step);
    Act(controls_);
    UpdateFlyVelocity(controls_, step);
  }
  // Requests last one tick, also for a dead rider, so a jump asked for then does not fire after
  // revival.
  controls_.ClearRequests();
  UpdateVerticalVelocity(step);

  const Vector3 f = transform().forward();
  // Momentum follows a share of his forward velocity, at a limited rate: speed 5 with envInertia_
  // 0.5 aims at 2.5. When envInertia_ returns to 0 it fades instead of stopping at once.
  momentumForce_ =
      Vector3::MoveTowards(momentumForce_, f * currentSpeed_ * envInertia_, step * c.UpdateInertiaSpeed);
  Vector3 h = f * currentSpeed_ + momentumForce_;
  const float maxSpeed = MaxSpeed();
  // Limits speed and momentum together. The environment force is added afterwards, so a push can
  // carry him beyond MaxSpeed().
  if (h.Magnitude() > maxSpeed) h = h.Normalized() * maxSpeed;
  // The height part of h is dropped; a tilted forward vector must not add to the vertical
  // velocity.
  Vector3 v{h.x + envForce_.x, fallVelocity_ + envForce_.y, h.z + envForce_.z};
  // The correction replaces the vertical velocity as well, which would swallow a jump or a climb.
  if (!jumping_ && !flying_) v = SlopeCorrection(v);
  body->SetVelocity(v);
}

void PlayerS::Steer(engine::Vector2 steer, float step) {
  const PlayerMoveConfigsS& c = Configs();
  const engine::Transform& t = transform();
  moveDirection_ = Vector3{steer.x, 0, steer.y};

  // Applied while steering too, so the real gain is the difference: Acceleration 10, deceleration
  // 4 and a step of 0.02 take 5 to 4.92 and then 5.12.
  currentSpeed_ = MoveTowards(currentSpeed_, 0, Deceleration() * step);
  steered_ = steer.x * steer.x + steer.y * steer.y > kSteerDeadZoneSquared;
  if (steered_) {
    const Quaternion current = t.rotation();
    const Quaternion target = Quaternion::LookRotation(moveDirection_, Vector3::Up());
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot of
    // 0.7071 gives 90 degrees; close to 1, rounding would otherwise show as a small false angle.
    const float dot = std::fabs(Quaternion::Dot(current, target));
    const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(dot, 1.0f)) * mathf::kRad2Deg;
    // The further he must turn, the less he accelerates: 20 degrees against MinRotateAngle 80
    // leaves 75 percent, 80 or more leaves none. A MinRotateAngle of 0 fails this test, so the
    // division below never sees it.
    if (angle < c.MinRotateAngle) {
      currentSpeed_ =
          MoveTowards(currentSpeed_, MaxSpeed(), (1 - angle / c.MinRotateAngle) * c.Acceleration * step);
    }
    // The angle above has no sign, so the side he turns to comes from the difference in yaw.
    const float turn = mathf::DeltaAngle(engine::EulerYaw(current), engine::EulerYaw(target));
    const float sign = turn > 0 ? 1.0f : (turn < 0 ? -1.0f : 0.0f);
    // Runs from -1 to 1: a 40 degree turn with a negative yaw difference and MaxAngleWeight 80
    // gives -0.5.
    angleWeight_ = c.MaxAngleWeight > 0 ? sign * std::min(angle, c.MaxAngleWeight) / c.MaxAngleWeight : sign;
  } else {
    angleWeight_ = 0;
  }
  // The wall holds him down between two frames' front rays too.
  if (frontObstacle_) currentSpeed_ = std::min(currentSpeed_, kWallSpeed);

  if (moving_) {
    if (currentSpeed_ < kStopMovingSpeed) moving_ = false;
  } else if (currentSpeed_ > kStartMovingSpeed) {
    moving_ = true;
    // Kept until ShowSteering takes it, as this tick and the frame tick do not run in step.
    startedMoving_ = true;
  }
}

void PlayerS::UpdateVerticalVelocity(float step) {
  const PlayerMoveConfigsS& c = Configs();
  if (flying_) {
    // Keeps a fall from before the flight from counting at the next landing.
    lowestFallVelocity_ = 0;
    fallVelocity_ = flyVelocity_;
  } else if (onGround_) {
    // Eases toward the press velocity: at a step of 0.02 it covers 8 percent, so -10 becomes
    // -9.44. A jump just begun is left alone, because onGround_ stays true until the next
    // GroundCheck.
    if (!jumping_ && groundDistance_ < kGroundPressDistance)
      fallVelocity_ = mathf::Lerp(fallVelocity_, kGroundPressVelocity, step * kGroundPressRate);
    lowestFallVelocity_ = fallVelocity_;
  } else {
    // The limit is negative, so max stops the fall there: at -19.8 with gravity 25, a step of 0.02
    // and a limit of -20, the result is -20, not -20.3.
    fallVelocity_ = std::max(fallVelocity_ - Gravity() * step, c.MinFallVelocity);
    lowestFallVelocity_ = std::min(lowestFallVelocity_, fallVelocity_);
  }
}

Vector3 PlayerS::SlopeCorrection(Vector3 v) const {
  const PlayerMoveConfigsS& c = Configs();
  engine::RaycastHit hit;
  // Each call writes the shared hit, so after the test below it holds the ray that found the
  // slope, the front one first.
  auto counts = [&](Vector3 origin) {
    if (!engine::Physics::Raycast(origin, Vector3::Down(), c.SlopeRayDistance, c.GroundLayer, hit))
      return false;
    const float angle = Vector3::Angle(Vector3::Up(), hit.normal);
    return angle >= c.SlopeAngleMin && angle <= c.SlopeAngleMax;
  };
  if (!counts(FrontSlopeCheckPosition()) && !counts(BackSlopeCheckPosition())) return v;
  const float r = horizontalCollider.Get()->radius;
  // With radius 0.5, hits up to 0.9 are followed, those beyond 0.7 with an extra pull downward;
  // anything further leaves the velocity unchanged.
  if (hit.distance > r + kSlopeFollowMargin) return v;
  // Keeps only the direction of v along the slope and takes the length from currentSpeed_. Riding
  // up or down therefore costs no speed, and at speed 0 the press into the ground does not make
  // him slide.
  Vector3 along = Vector3::ProjectOnPlane(v, hit.normal).Normalized() * currentSpeed_;
  if (hit.distance > r + kSlopePullMargin) along.y -= kSlopePullSpeed;
  return along;
}
