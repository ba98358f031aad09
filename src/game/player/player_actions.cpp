// The rider's actions and life: start-up, jumps, boosts, flying, shield, death, revival, placement,
// activation and the name over his head.
#include "api/analytics/firebase_logger.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"
#include "engine/math/mathf.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text_label.h"
#include "game/camera/camera_rotator_s.h"
#include "game/character/character_animator_b.h"
#include "game/character/character_graphic_s.h"
#include "game/character/particle_player.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"
#include "game/gui/play_gui_s.h"
#include "game/gui/rip_gui_s.h"
#include "game/input/input_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/audio/vibrator.h"
#include "kodo/gui/gui_controller.h"

using engine::Time;

namespace {

void ReportMissing(const PlayerS& p, const char* field) {
  engine::Log::Error("PlayerS on \"" + p.sceneObject().name() + "\": missing reference \"" + field +
                     "\"; the player stays inactive");
}

}  // namespace

void PlayerS::OnFirstFrame() {
  // Every reference the controller needs, each reported by name.
  complete_ = true;
  if (!moveConfigs.Get()) ReportMissing(*this, "moveConfigs"), complete_ = false;
  if (!graphic.Get()) ReportMissing(*this, "graphic"), complete_ = false;
  if (!_mcamera.Get()) ReportMissing(*this, "_mcamera"), complete_ = false;
  if (!horizontalCollider.Get()) ReportMissing(*this, "horizontalCollider"), complete_ = false;
  if (!physicBody_.Get()) ReportMissing(*this, "Rigidbody (on the player object)"), complete_ = false;
  validated_ = true;
  if (!complete_) IsActivated = false;

  ToggleShield(false);
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) {
    if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) {
      cyclingItem_ =
          audio->PlaySound(sounds->CyclingSound, KodoExtension::Audio::AudioMixerGroupType::SFX, true);
      if (cyclingItem_) cyclingItem_->PauseImmedietely();
    }
  }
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
  co_await engine::WaitUntil(loaded);
  DataManagerS* data = DataManagerS::Ins();
  CharacterGraphicS* g = graphic.Get();
  if (!g) co_return;
  if (ListShopDataS* skins = data->ShopSkins()) g->ChangeModel(dynamic_cast<SkinDataS*>(skins->Using()));
  if (ListShopDataS* bikes = data->BikeDatas()) g->ChangeVehicle(dynamic_cast<VehicleDataS*>(bikes->Using()));
}

void PlayerS::ActionInput() {
  const InputManagerS* input = InputManagerS::Ins();
  if (input && input->IsPressedJump) NormalJump();
  if (engine::Keyboard::present()) {
    using engine::Key;
    using engine::Keyboard;
    if (Keyboard::GetKey(Key::F) && Keyboard::GetKeyDown(Key::Alpha1)) ToggleFly(true);
    if (Keyboard::GetKey(Key::F) && Keyboard::GetKeyDown(Key::Alpha2)) StopFly();
    if (Keyboard::GetKeyDown(Key::B)) BoostMaxSpeed();
  }
}

void PlayerS::UpdateFlyVelocity() {
  const PlayerMoveConfigsS& c = Configs();
  flyVelocity =
      engine::mathf::Lerp(flyVelocity, targetFlyVelocity, c.FlyVelocityUpdateSpeed * Time::deltaTime());
  const InputManagerS* input = InputManagerS::Ins();
  if (IsFlying && input && input->IsPressingUp) {
    targetFlyVelocity = c.FlyVelocity;
  } else if (IsFlying && input && input->IsPressingDown) {
    targetFlyVelocity = -c.FlyVelocity;
  } else {
    targetFlyVelocity = 0;
  }
}

void PlayerS::PlaySfx(const std::string& clip) const {
  if (auto* audio = KodoExtension::Audio::AudioManager::Ins()) audio->PlaySFX(clip);
}

void PlayerS::PlayRandom(const std::vector<std::string>& clips) const {
  if (clips.empty()) return;
  PlaySfx(clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

// ---------------------------------------------------------------------------------------------
// Jumps and boosts

void PlayerS::NormalJump() {
  if (IsFlying || jumpCount >= maxJumpCount()) return;
  const PlayerMoveConfigsS& c = Configs();
  Jump(HighJumpOn ? c.HighJumpForce : c.NormalJumpForce);
  if (CharacterAnimatorB* anim = Animator()) anim->DoAction(ActionType::Jump);
}

void PlayerS::Jump(float force) {
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlayRandom(sounds->JumpSounds);
  IsJumping = true;
  FallVelocity = force;
  ++jumpCount;
}

void PlayerS::SupperJump(float force) {
  Jump(force);
  if (CharacterAnimatorB* anim = Animator()) anim->DoAction(ActionType::SupperJump);
}

void PlayerS::BoostMaxSpeed() {
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlaySfx(sounds->Boost);
  if (ParticlePlayer* particle = boostParticle.Get()) particle->Play();
  boostSpeed = Configs().MaxBoostSpeed;
  lastTimeBoost = static_cast<float>(Time::time());
}

void PlayerS::BoostSpeed(float value) {
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlaySfx(sounds->Boost);
  if (ParticlePlayer* particle = boostParticle.Get()) particle->Play();
  boostSpeed = std::min(boostSpeed + value, Configs().MaxBoostSpeed);
  lastTimeBoost = static_cast<float>(Time::time());
  KodoExtension::Vibrator::SoftVibrate();
}

// ---------------------------------------------------------------------------------------------
// Flying and shield

void PlayerS::ToggleFly(bool isFly) {
  IsFlying = isFly;
  OnToggleFly.Invoke(isFly);
}

void PlayerS::StopFly() {
  ToggleFly(false);
  if (CharacterAnimatorB* anim = Animator()) anim->ChangeState(AnimationState::Drive);
}

void PlayerS::ToggleShield(bool active) {
  IsInvincible = active;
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
  if ((canRevive && IsInvincible) || !IsAlive) return;
  engine::Log::Info("Die");
  currentSpeed = 0;
  std::string stageId;
  if (DataManagerS* data = DataManagerS::Ins(); data && data->Worlds()) {
    if (StageDataS* stage = data->Worlds()->GetLastUnlockedStage()) stageId = stage->ID;
  }
  API::LogEvent::FirebaseLogger::LogEvent("player_die", API::LogEvent::Parameter("stage_id", stageId));
  if (const CharacterSoundConfigS* sounds = soundConfigs.Get()) PlaySfx(sounds->deadSound);
  KodoExtension::Vibrator::SoftVibrate();
  envForce = engine::Vector3::Zero();
  if (CharacterAnimatorB* anim = Animator()) anim->ChangeState(AnimationState::Die);
  IsAlive = false;
  KodoExtension::GUI::GUIController::Ins()->Close<PlayGUIS>();
  deathScreen_ = StartRoutine(OpenDeathScreen(canRevive));
}

engine::Routine PlayerS::OpenDeathScreen(bool canRevive) {
  // Real seconds: slow motion must not stretch the pause before the death screen.
  co_await engine::WaitRealSeconds(1);
  if (RipGUIS* rip = KodoExtension::GUI::GUIController::Ins()->Open<RipGUIS>()) rip->SetUp(canRevive);
}

void PlayerS::Revive() {
  // Back to life before the death screen showed: it must not open over the ride.
  StopRoutine(deathScreen_);
  deathScreen_ = {};
  CharacterAnimatorB* anim = Animator();
  if (anim) anim->ChangeState(AnimationState::Drive);
  KodoExtension::GUI::GUIController::Ins()->Open<PlayGUIS>();
  IsAlive = true;
  // Out of any platform that carried him when he died.
  if (GameplayManagerS* gameplay = GameplayManagerS::Ins())
    transform().SetParent(&gameplay->transform(), true);
  OnRevive.Invoke();
  anim = Animator();
  if (anim && anim->CurrentState != AnimationState::Drive) anim->ChangeState(AnimationState::Drive);
}

// ---------------------------------------------------------------------------------------------
// Placement and activation

void PlayerS::SetPosition(const engine::Transform& point, bool refocus) {
  SetPosition(point.position(), point.rotation());
  if (refocus) {
    if (CameraRotatorS* rotator = cameraRotator.Get()) rotator->Refocus();
  }
}

void PlayerS::SetPosition(engine::Vector3 position, engine::Quaternion rotation) {
  currentSpeed = 0;
  FallVelocity = 0;
  minFallVelocity = 0;
  engine::Transform& t = transform();
  t.SetPositionAndRotation(position, rotation);
  // A tilted start point must not tilt the rider: keep the heading only.
  const engine::Vector3 euler = t.localEulerAngles();
  t.SetLocalEulerAngles({0, euler.y, 0});
  OnResetPosition.Invoke();
}

void PlayerS::Active() {
  if (validated_ && !complete_) {
    engine::Log::Error("PlayerS: cannot activate \"" + sceneObject().name() + "\", references are missing");
    return;
  }
  IsActivated = true;
}

void PlayerS::Deactivate() {
  EnvSpeed = 0;
  EnvInertia = 0;
  standingGround = nullptr;
  if (GameplayManagerS* gameplay = GameplayManagerS::Ins())
    transform().SetParent(&gameplay->transform(), true);
  IsActivated = false;
}

void PlayerS::UpdateName(const std::string& name) {
  if (engine::ui::TextLabel* label = nameText.Get()) label->SetText(name);
}
