/*
 * Gives a bot its looks, animation and sounds, while its movement comes from an
 * NPBot::AgentController. The controller's jump events trigger one-off sounds and animator
 * actions; Calculation turns its look target and motion into steering and animation weights and
 * keeps the ride sound in step. The ride sound's item is borrowed from the audio manager:
 * StartRideSound takes it and StopRideSound gives it back on recycling or destruction.
 */
#include "game/bot/skater_bot.h"

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "game/bot/skater_bot_manager.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/character_model_s.h"
#include "game/character/ride_sound.h"
#include "kodo/audio/audio_item.h"
#include "kodo/audio/audio_manager.h"

namespace {

// Both ends of the probe capsule, in the bot's local frame.
engine::Vector3 ProbeFront(float r, float offsetZ, float length) { return {0, r, offsetZ + length / 2}; }
engine::Vector3 ProbeBack(float r, float offsetZ, float length) { return {0, r, offsetZ - length / 2}; }

// EulerAngles().y alone, worked out the same way: the steering needs no pitch or roll.
float Heading(engine::Quaternion rotation) {
  // The formulas below hold only for a unit quaternion.
  const engine::Quaternion q = rotation.Normalized();
  // The sine of the pitch. Near 1 or -1 the bot points straight up or down and both arguments of
  // the usual atan2 shrink to zero, so the heading is then taken from other terms.
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float y = std::fabs(sinX) >= 0.99999f
                ? std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z))
                : std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  y = std::fmod(y * engine::mathf::kRad2Deg, 360.0f);
  // fmod keeps the sign, so -90 becomes 270 here.
  if (y < 0) y += 360.0f;
  // A hair below 360 counts as 0, so rounding noise around north does not jump between the two
  // ends of the range.
  if (y >= 360.0f - 1e-4f) y = 0;
  return y;
}

}  // namespace

// The sign comes from the headings alone, the size from the full angle between the rotations, tilt
// included. Level rotations at 350 and 10 degrees give +20; equal headings give 0 even if the tilt
// differs.
float SkaterBot::SteeringAngle(engine::Quaternion current, engine::Quaternion target) {
  const float turn = engine::mathf::DeltaAngle(Heading(current), Heading(target));
  const float sign = turn > 0 ? 1.0f : (turn < 0 ? -1.0f : 0.0f);
  return sign * engine::Quaternion::Angle(target, current);
}

// Looked up at each call, because OnConnected can change the model; null while the graphic, model
// or animator is missing.
CharacterAnimatorB* SkaterBot::Animator() const {
  const CharacterGraphicS* g = graphic.Get();
  const CharacterModelS* model = g ? g->Character() : nullptr;
  return model ? model->Animator() : nullptr;
}

void SkaterBot::OnFirstFrame() {
  // Kept for the life of the pooled object.
  if (NPBot::AgentController* c = controller.Get()) {
    c->OnStartJump.Subscribe(this, &SkaterBot::OnStartJump);
    c->OnFinishJump.Subscribe(this, &SkaterBot::OnFinishJump);
  }
  // Read now, not at the first jump inside a frame of the race.
  (void)soundConfigs.Get();
  // The first connection ran before this frame.
  if (IsConnected) StartRideSound();
}

void SkaterBot::OnStartJump(float bonusForce) {
  // A force equal to superJumpForce is still a normal jump.
  const bool super = bonusForce > superJumpForce;
  if (CharacterAnimatorB* a = Animator()) a->DoAction(super ? ActionType::SupperJump : ActionType::Jump);
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) {
    // Without a clip of its own, a super jump uses the normal jump sounds but keeps its own
    // animation.
    if (super && !sounds->SupperJump.empty()) {
      PlayHere(sounds->SupperJump);
    } else {
      PlayHere(sounds->JumpSounds);
    }
  }
}

void SkaterBot::OnFinishJump() {
  if (CharacterAnimatorB* a = Animator()) a->DoAction(ActionType::Land);
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlayHere(sounds->LandingSounds);
}

// ---------------------------------------------------------------------------------------------
// Sound

bool SkaterBot::Heard() const {
  const engine::AudioListener* listener = engine::AudioListener::active();
  // With no active listener nothing counts as heard, so the bot stays silent.
  if (!listener) return false;
  const engine::Vector3 d = listener->transform().position() - transform().position();
  return d.SqrMagnitude() < soundDistance * soundDistance;
}

void SkaterBot::PlayHere(const std::vector<std::string>& clips) {
  if (clips.empty()) return;
  // One counter serves all clip lists and moves on even when the bot is out of hearing. With three
  // clips, counts 0, 1, 2, 3 pick clips 0, 1, 2, 0.
  PlayHere(clips[nextClip_++ % clips.size()]);
}

void SkaterBot::PlayHere(const std::string& clip) {
  auto* audio = KodoExtension::Audio::AudioManager::Ins();
  if (!audio || clip.empty() || !Heard()) return;
  audio->Play3DSFX(clip, transform().position(), soundDistance, engine::AudioRolloffMode::Linear);
}

KodoExtension::Audio::AudioItem* SkaterBot::RideItem() const { return rideItem_.Get(); }

void SkaterBot::StartRideSound() {
  // Both OnConnected and OnFirstFrame come here, so a bot that already holds an item must not take
  // a second one.
  if (rideItem_.Get()) return;
  auto* audio = KodoExtension::Audio::AudioManager::Ins();
  const CharacterSoundConfigS* sounds = soundConfigs.Get();
  if (!audio || !sounds) return;
  KodoExtension::Audio::AudioItem* item =
      audio->PlaySound(sounds->CyclingSound, KodoExtension::Audio::AudioMixerGroupType::SFX, true);
  if (!item) return;
  item->Set3DSound(engine::AudioRolloffMode::Linear, 1, soundDistance);
  item->transform().SetPosition(transform().position());
  // Starts paused; UpdateRideSound lets it play once the bot rides within hearing.
  item->PauseImmedietely();
  rideItem_ = item;
}

void SkaterBot::StopRideSound() {
  KodoExtension::Audio::AudioItem* item = rideItem_.Get();
  rideItem_ = nullptr;
  if (!item) return;
  item->StopSound();
  // Takes back the 3D settings made in StartRideSound before the item is handed back.
  item->SetNormalSound();
  item->Recyle();
}

void SkaterBot::UpdateRideSound() {
  KodoExtension::Audio::AudioItem* item = rideItem_.Get();
  if (!item) return;
  engine::AudioSource* source = item->Source();
  const NPBot::AgentController* legs = controller.Get();
  float speed = 0;
  bool riding = isAlive && IsConnected && legs && !legs->isDoingOffMeshLink() &&
                engine::Time::timeScale() >= RideSound::kMinTimeScale && Heard();
  // `riding` already includes the test that `legs` is not null, so the velocity can be read here.
  if (riding) {
    speed = legs->Velocity().Magnitude();
    riding = speed > RideSound::kMinSpeed;
  }
  if (!riding) {
    if (!source->isPaused()) item->PauseImmedietely();
    return;
  }
  if (source->isPaused()) item->UnpauseImmedietely();
  item->transform().SetPosition(transform().position());
  // The level is measured against the boosted top speed: a speed of 8 with a boost of 4 makes 12
  // the full value.
  const RideSound::Level level = RideSound::At(speed, legs->speed + legs->maxBoostSpeed);
  source->pitch = level.pitch;
  source->volume = level.gain * rideVolume;
}

bool SkaterBot::CheckGround(engine::RaycastHit& hit, float /*fallSpeed*/) {
  const engine::Transform& t = transform();
  const float r = groundCastRadius;
  const engine::Vector3 a = t.TransformPoint(ProbeFront(r, groundOffsetZ, groundCastLength));
  const engine::Vector3 b = t.TransformPoint(ProbeBack(r, groundOffsetZ, groundCastLength));
  // The probe's ends lie at height r, but the cast radius is 0.1 smaller, so the sweep starts a
  // little above the bot's base: an r of 0.5 casts 0.4 and leaves a gap of 0.1. The lower limit of
  // 0.01 keeps the radius positive for a small r.
  return engine::Physics::CapsuleCast(a, b, std::max(r - 0.1f, 0.01f), engine::Vector3::Down(), 1.0f,
                                      groundLayer, hit);
}

bool SkaterBot::CheckFront(engine::RaycastHit& hit) {
  const engine::Transform& t = transform();
  const engine::Vector3 origin =
      t.TransformPoint(ProbeFront(groundCastRadius, groundOffsetZ, groundCastLength));
  // The ray starts at the centre of the probe's front end, so the radius is added to reach
  // frontCheckDistance beyond its surface: 0.5 + 0.3 casts 0.8.
  return engine::Physics::Raycast(origin, t.forward(), groundCastRadius + frontCheckDistance, groundLayer,
                                  hit);
}

void SkaterBot::OnConnected() {
  // Comes before the graphic test, so a bot without a graphic still gets its ride sound.
  StartRideSound();
  CharacterGraphicS* g = graphic.Get();
  if (!g) return;
  g->ChangeModel(SkaterBotManager::GetRandomSkinData());
  g->ChangeVehicle(SkaterBotManager::GetRandomBikeData());
}

void SkaterBot::Calculation() {
  // Must run before the early return below, or a bot that dies while riding would keep its ride
  // sound playing.
  UpdateRideSound();
  CharacterGraphicS* g = graphic.Get();
  NPBot::AgentController* c = controller.Get();
  if (!isAlive || !g || !c) return;
  steeringAngle = SteeringAngle(transform().rotation(), c->GetTargetLook());
  rotateAngle = 30;
  // With a limit of 30 degrees, a steering angle of 45 gives 1 and -15 gives -0.5.
  angleWeight = engine::mathf::Clamp(steeringAngle, -rotateAngle, rotateAngle) / rotateAngle;
  isMoving = c->IsMoving() || c->isDoingOffMeshLink() || IsSuiciding;
  g->SetMoveSpeed(isMoving ? 1.0f : 0.0f);
  if (CharacterAnimatorB* a = Animator()) {
    a->targetAngle = angleWeight;
    // Crossing an off-mesh link counts as moving but not as being on the ground.
    a->targetGroundWeight = c->isDoingOffMeshLink() ? 0.0f : 1.0f;
  }
}

void SkaterBot::Die() {
  NPBot::ParkourBot::Die();
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlayHere(sounds->deadSound);
  // The state is switched only if it differs, so a death animation already under way is not
  // started again.
  if (CharacterAnimatorB* a = Animator(); a && a->CurrentState != AnimationState::Die)
    a->SwitchState(AnimationState::Die);
}

void SkaterBot::Revive() {
  NPBot::ParkourBot::Revive();
  if (CharacterAnimatorB* a = Animator(); a && a->CurrentState != AnimationState::Drive)
    a->SwitchState(AnimationState::Drive);
}

void SkaterBot::OnRecycled() {
  NPBot::ParkourBot::OnRecycled();
  StopRideSound();
}

// Does nothing if OnRecycled has already given the item back, since rideItem_ is then empty.
void SkaterBot::OnDestroy() { StopRideSound(); }
