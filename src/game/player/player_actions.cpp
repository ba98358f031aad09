// The rider's actions and life: start-up, what he is asked to do, jumps, boosts, flying, shield,
// death, revival, placement, activation and the name over his head.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/camera_rotator_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/particle_player.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"
#include "game/player/player_s.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/gui/ui/name_plate.h"

using engine::Time;

namespace {

void ReportMissing(const PlayerS& p, const char* field) {
  engine::Log::Error("PlayerS on \"" + p.sceneObject().name() + "\": missing reference \"" + field +
                     "\"; the player stays inactive");
}

}  // namespace

// Checks the references first, then connects sound, name and looks. A missing one leaves complete_
// false, which makes FrameTick return early and keeps PhysicsTick from moving the body.
void PlayerS::OnFirstFrame() {
  // Every reference the rider needs, each reported by name.
  complete_ = true;
  if (!moveConfigs.Get()) ReportMissing(*this, "moveConfigs"), complete_ = false;
  if (!graphic.Get()) ReportMissing(*this, "graphic"), complete_ = false;
  if (!horizontalCollider.Get()) ReportMissing(*this, "horizontalCollider"), complete_ = false;
  if (!physicBody_.Get()) ReportMissing(*this, "Rigidbody (on the player object)"), complete_ = false;
  validated_ = true;
  // Active() lets a call through while validated_ is still false, so an early activation of an
  // incomplete rider is undone here.
  if (!complete_) activated_ = false;

  ToggleShield(false);
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) {
    if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) {
      // Started once and paused at once; from then on FrameTick pauses and unpauses this item and
      // sets its pitch and volume.
      KodoExtension::Audio::AudioItem* item =
          audio->PlaySound(sounds->CyclingSound, KodoExtension::Audio::AudioMixerGroupType::SFX, true);
      if (item) item->PauseImmedietely();
      cyclingItem_ = item;
    }
  }
  // Shown once by hand, since the subscription below only brings later changes.
  UpdateName(DataManagerS::UserName());
  DataManagerS::OnUpdateUserName.Subscribe(this, &PlayerS::UpdateName);
  if (CharacterGraphicS* g = graphic.Get()) {
    DataManagerS::OnChangeUsingSkin.Subscribe(g, &CharacterGraphicS::ChangeModel);
    DataManagerS::OnChangeUsingBike.Subscribe(g, &CharacterGraphicS::ChangeVehicle);
    StartRoutine(ShowSkinAndVehicleWhenLoaded());
  }
}

engine::Routine PlayerS::ShowSkinAndVehicleWhenLoaded() {
  auto loaded = [] { return DataManagerS::Ins() && DataManagerS::Ins()->IsLoaded(); };
  // The manager itself may not exist yet, so the condition tests for it before asking whether it
  // has loaded.
  co_await engine::WaitUntil(loaded);
  DataManagerS* data = DataManagerS::Ins();
  // Fetched after the wait, because the graphic may have gone in the meantime.
  CharacterGraphicS* g = graphic.Get();
  if (!g) co_return;
  if (ListShopDataS* skins = data->ShopSkins()) g->ChangeModel(dynamic_cast<SkinDataS*>(skins->Using()));
  if (ListShopDataS* bikes = data->BikeDatas()) g->ChangeVehicle(dynamic_cast<VehicleDataS*>(bikes->Using()));
}

// PhysicsTick calls this only for an activated, living rider. The order matters when requests
// coincide: a jump is tried before flight begins, since NormalJump refuses while flying, and
// stopFly comes after startFly, so both together leave him not flying.
void PlayerS::Act(const RiderControls& controls) {
  if (controls.jump) NormalJump();
  if (controls.startFly) ToggleFly(true);
  if (controls.stopFly) StopFly();
  if (controls.boost) BoostMaxSpeed();
}

void PlayerS::UpdateFlyVelocity(const RiderControls& controls, float step) {
  const PlayerMoveConfigsS& c = Configs();
  // Moves toward the target chosen in the previous tick, so a button takes effect one tick later.
  // With FlyVelocity 10, FlyVelocityUpdateSpeed 5 and a step of 0.02, holding up from rest gives
  // 0, then 1, then 1.9. Outside flight the target is 0, so leftover velocity fades before the
  // next flight.
  flyVelocity_ = engine::mathf::Lerp(flyVelocity_, targetFlyVelocity_, c.FlyVelocityUpdateSpeed * step);
  if (flying_ && controls.up) {
    targetFlyVelocity_ = c.FlyVelocity;
  } else if (flying_ && controls.down) {
    targetFlyVelocity_ = -c.FlyVelocity;
  } else {
    targetFlyVelocity_ = 0;
  }
}

void PlayerS::PlaySfx(const std::string& clip) const {
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) audio->PlaySFX(clip);
}

void PlayerS::PlayRandom(const std::vector<std::string>& clips) const {
  // An empty list has no element to index, so it must leave here.
  if (clips.empty()) return;
  PlaySfx(clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

// ---------------------------------------------------------------------------------------------
// Jumps and boosts

void PlayerS::NormalJump() {
  // jumpCount_ goes back to 0 in GroundCheck, on the ground or in flight. With a maximum of 2, a
  // third press in the air is ignored.
  if (flying_ || jumpCount_ >= MaxJumpCount()) return;
  const PlayerMoveConfigsS& c = Configs();
  Jump(highJump_ ? c.HighJumpForce : c.NormalJumpForce);
  if (CharacterAnimatorB* anim = Animator()) anim->DoAction(ActionType::Jump);
}

// Checks neither flight nor the jump limit; NormalJump does that before calling. The force
// replaces the vertical velocity instead of adding to it: a jump of 8 while falling at -6 rises at
// 8. jumping_ keeps the ground press and SlopeCorrection from cancelling the rise until
// GroundCheck clears it.
void PlayerS::Jump(float force) {
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlayRandom(sounds->JumpSounds);
  jumping_ = true;
  fallVelocity_ = force;
  ++jumpCount_;
}

// Works even when the jump limit is reached, yet still counts as a jump, so it uses up one of
// those NormalJump allows.
void PlayerS::SupperJump(float force) {
  Jump(force);
  if (CharacterAnimatorB* anim = Animator()) anim->DoAction(ActionType::SupperJump);
}

void PlayerS::BoostMaxSpeed() {
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlaySfx(sounds->Boost);
  if (ParticlePlayer* particle = boostParticle.Get()) particle->Play();
  // Goes straight to the cap, whatever was left of an earlier boost, and unlike BoostSpeed raises
  // no onSpeedBoosted.
  boostSpeed_ = Configs().MaxBoostSpeed;
  lastTimeBoost_ = static_cast<float>(Time::time());
}

void PlayerS::BoostSpeed(float value) {
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlaySfx(sounds->Boost);
  if (ParticlePlayer* particle = boostParticle.Get()) particle->Play();
  // Boosts add up to the cap: with MaxBoostSpeed 5, two boosts of 3 give 3 and then 5. Setting
  // lastTimeBoost_ restarts the hold time, after which FrameTick begins to lower the boost.
  boostSpeed_ = std::min(boostSpeed_ + value, Configs().MaxBoostSpeed);
  lastTimeBoost_ = static_cast<float>(Time::time());
  onSpeedBoosted.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Flying and shield

void PlayerS::ToggleFly(bool isFly) {
  // Set before the events, so handlers see the new state. They are raised on each call, even when
  // the state did not change.
  flying_ = isFly;
  onFlyToggled.Invoke(isFly);
  if (ActsForThePlayer()) OnToggleFly.Invoke(isFly);
}

void PlayerS::StopFly() {
  ToggleFly(false);
  if (CharacterAnimatorB* anim = Animator()) anim->ChangeState(AnimationState::Drive);
}

void PlayerS::ToggleShield(bool active) {
  // The sound belongs to the change from off to on; renewing an active shield is silent.
  if (active && !invincible_) {
    if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlaySfx(sounds->Shield);
  }
  invincible_ = active;
  if (engine::SceneObject* s = shield.Get()) s->SetActive(active);
}

void PlayerS::ReturnDefaultBike() {
  CharacterGraphicS* g = graphic.Get();
  DataManagerS* data = DataManagerS::Ins();
  if (!g || !data || !data->BikeDatas()) return;
  g->ChangeVehicle(dynamic_cast<VehicleDataS*>(data->BikeDatas()->Using()));
}

// ---------------------------------------------------------------------------------------------
// Death and revival

void PlayerS::Die(bool canRevive) {
  // The shield stops only deaths that allow revival; with canRevive false he dies through it. A
  // rider already dead is skipped, so onDied is raised once per life.
  if ((canRevive && invincible_) || !alive_) return;
  engine::Log::Info("Die");
  currentSpeed_ = 0;
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlaySfx(sounds->deadSound);
  envForce_ = engine::Vector3::Zero();
  if (CharacterAnimatorB* anim = Animator()) anim->ChangeState(AnimationState::Die);
  // Cleared before onDied, so its handlers already find him dead. PhysicsTick goes on applying
  // gravity to him but no longer steers.
  alive_ = false;
  onDied.Invoke(canRevive);
}

// Restores life, animation and parent, but neither moves him nor changes activated_; placing him
// is left to SetPosition.
void PlayerS::Revive() {
  CharacterAnimatorB* anim = Animator();
  if (anim) anim->ChangeState(AnimationState::Drive);
  alive_ = true;
  GoHome();
  onRevived.Invoke();
  if (ActsForThePlayer()) OnRevive.Invoke();
  // Asked for again, because a handler of the events above may have changed the model or its
  // state.
  anim = Animator();
  if (anim && anim->CurrentState != AnimationState::Drive) anim->ChangeState(AnimationState::Drive);
}

void PlayerS::GoHome() {
  engine::Transform* home = home_.Get();
  // home_ is the parent he had in OnCreate. Comparing first avoids needless reparenting.
  if (transform().parent() != home) transform().SetParent(home, true);
}

// ---------------------------------------------------------------------------------------------
// Placement and activation

void PlayerS::SetPosition(const engine::Transform& point, bool refocus) {
  SetPosition(point.position(), point.rotation());
  // The camera refocuses only after the rider stands in his new pose.
  if (refocus) {
    if (CameraRotatorS* rotator = cameraRotator.Get()) rotator->Refocus();
  }
}

void PlayerS::SetPosition(engine::Vector3 position, engine::Quaternion rotation) {
  currentSpeed_ = 0;
  fallVelocity_ = 0;
  // Without this reset, a fast fall before the move could count as a hard landing at the new
  // place.
  lowestFallVelocity_ = 0;
  engine::Transform& t = transform();
  t.SetPositionAndRotation(position, rotation);
  // A tilted start point must not tilt the rider: keep the heading only.
  const engine::Vector3 euler = t.localEulerAngles();
  t.SetLocalEulerAngles({0, euler.y, 0});
  onPlaced.Invoke();
  if (ActsForThePlayer()) OnResetPosition.Invoke();
}

void PlayerS::Active() {
  // Refuses only once OnFirstFrame has checked the references; until then complete_ says nothing.
  if (validated_ && !complete_) {
    engine::Log::Error("PlayerS: cannot activate \"" + sceneObject().name() + "\", references are missing");
    return;
  }
  activated_ = true;
}

void PlayerS::Deactivate() {
  envSpeed_ = 0;
  envInertia_ = 0;
  standingGround_ = nullptr;
  // Brings him back under his own parent. From the next physics tick, the cleared activated_ holds
  // his body at zero velocity.
  GoHome();
  activated_ = false;
}

void PlayerS::UpdateName(const std::string& name) {
  if (KodoExtension::UI::NamePlateFP* plate = nameText.Get()) plate->SetText(name);
}
