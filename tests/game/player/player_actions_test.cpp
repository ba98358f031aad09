// Jumps, boosts, flying, shield, death, revival and placement.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/store/log_capture.h"
#include "game/gui/rip_gui_s.h"
#include "game/player/player_fixture.h"
#include "kodo/gui/gui_controller.h"

namespace player_test {
namespace {

using engine::Vector3;

// Each test steers the rider by stick, space key or direct calls, runs whole frames of kStep (1/64
// s), then reads his state back. Durations are therefore frame counts: 64 frames are one second.
// The player's events are static and their handlers capture test locals by reference, so a test
// that subscribes keeps the token and unsubscribes before those locals go.
class PlayerActionsTest : public PlayerFixture {
 protected:
  // Contact alone is not enough: waiting for a negative fall velocity as well means he is pressed
  // into the ground, not merely touching it.
  void SettleOnFlat() {
    Place({kFlatLane, 0.05f, -50});
    ASSERT_TRUE(FramesUntil([&] { return player->HasGroundContact() && player->FallVelocity() < 0; }, 200));
  }
};

TEST_F(PlayerActionsTest, JumpThenDoubleJumpThenNothingUntilGroundContact) {
  SettleOnFlat();
  player->SetDoubleJump(true);
  TapJump();
  EXPECT_EQ(player->JumpCount(), 1);
  // Ten frames (about 0.16 s) take him clear of the ground, so the next press is judged as an air
  // jump.
  Frames(10);
  ASSERT_FALSE(player->HasGroundContact());
  TapJump();
  EXPECT_EQ(player->JumpCount(), 2);
  // Set to the jump's force (not added to the fall), less the gravity of the tick that took it.
  EXPECT_FLOAT_EQ(player->FallVelocity(), configs().NormalJumpForce - player->Gravity() * kStep);
  Frames(5);
  const float falling = player->FallVelocity();
  TapJump();
  EXPECT_EQ(player->JumpCount(), 2);
  // An accepted third jump would have set the velocity to the upward jump force; a lower value
  // shows that only gravity acted.
  EXPECT_LT(player->FallVelocity(), falling);
  ASSERT_TRUE(FramesUntil([&] { return player->HasGroundContact(); }, 600));
  EXPECT_EQ(player->JumpCount(), 0);
  EXPECT_FALSE(player->IsJumping());
}

TEST_F(PlayerActionsTest, WithoutDoubleJumpTheSecondPressDoesNothing) {
  SettleOnFlat();
  TapJump();
  Frames(10);
  const float before = player->FallVelocity();
  TapJump();
  EXPECT_EQ(player->JumpCount(), 1);
  EXPECT_LT(player->FallVelocity(), before);
}

// Double jump is allowed here so that a held key wrongly read as a second press would show up as a
// count of 2.
TEST_F(PlayerActionsTest, HoldingSpaceJumpsOncePerPress) {
  SettleOnFlat();
  player->SetDoubleJump(true);
  engine::Keyboard::Press(engine::Key::Space);
  Frames(20);
  EXPECT_EQ(player->JumpCount(), 1);
  engine::Keyboard::Release(engine::Key::Space);
}

TEST_F(PlayerActionsTest, BoostsAreCappedAndDecayAfterTheDelay) {
  const float cap = configs().MaxBoostSpeed;
  player->BoostSpeed(3);
  player->BoostSpeed(3);
  // The min keeps the check valid for a configured cap on either side of 6.
  EXPECT_FLOAT_EQ(player->CurrentBoostSpeed(), std::min(6.0f, cap));
  // Stops two frames short of the delay: a delay of 2 s would give 128 - 2 = 126 frames, with the
  // boost still whole.
  const int holdFrames = static_cast<int>(configs().TimeToReduceBoostSpeed / kStep) - 2;
  Frames(holdFrames);
  EXPECT_FLOAT_EQ(player->CurrentBoostSpeed(), std::min(6.0f, cap));
  ASSERT_TRUE(FramesUntil([&] { return player->CurrentBoostSpeed() == 0; }, 2000));
  player->BoostMaxSpeed();
  EXPECT_FLOAT_EQ(player->CurrentBoostSpeed(), cap);
}

TEST_F(PlayerActionsTest, FlyingHoldsHeightAndRisesWhileUpIsHeld) {
  SettleOnFlat();
  bool toggled = false;
  auto token = PlayerS::OnToggleFly.Subscribe([&](bool fly) { toggled = fly; });
  player->StartFly();
  EXPECT_TRUE(toggled);
  EXPECT_TRUE(player->IsGrounded());
  engine::Keyboard::Press(engine::Key::Space);  // "up" while flying
  Frames(120);
  engine::Keyboard::Release(engine::Key::Space);
  EXPECT_GT(position().y, 1.0f);
  EXPECT_EQ(player->JumpCount(), 0);  // holding space while flying is not a jump
  // Lets the climb die out after the key is released, so the height sampled next is the one he
  // should hold.
  Frames(120);
  const float y = position().y;
  Frames(30);
  EXPECT_NEAR(position().y, y, 0.05f);
  player->StopFly();
  EXPECT_FALSE(toggled);
  PlayerS::OnToggleFly.Unsubscribe(token);
}

// The shield stays on throughout, so the second call shows that Die(false) goes through it.
TEST_F(PlayerActionsTest, ShieldIgnoresRevivableDeathsOnly) {
  player->ToggleShield(true);
  player->Die(true);
  EXPECT_TRUE(player->IsAlive());
  player->Die(false);
  EXPECT_FALSE(player->IsAlive());
  player->Die(false);  // already dead: ignored
  EXPECT_FALSE(player->IsAlive());
}

TEST_F(PlayerActionsTest, DeathScreenOpensAfterOneRealSecondEvenInSlowMotion) {
  KodoExtension::GUI::GUIController::Ins()->showLog = true;
  engine::Time::SetTimeScale(0.2f);
  player->Die(true);
  EXPECT_FALSE(player->IsAlive());
  // 0.9 s gives 57 frames, and the next wait adds 12. That makes 69 frames, about 1.08 s of real
  // time but only 0.22 s at a time scale of 0.2, so a delay counted in scaled time would not have
  // run out.
  Frames(static_cast<int>(0.9f / kStep));
  EXPECT_FALSE(Logged("RipGUIS"));
  Frames(static_cast<int>(0.2f / kStep));
  EXPECT_TRUE(Logged("Instantiated GUI: RipGUIS"));
  // The time scale is global, so it is put back before the window is examined.
  engine::Time::SetTimeScale(1);
  RipGUIS* rip = KodoExtension::GUI::GUIController::Ins()->GetGUI<RipGUIS>();
  ASSERT_NE(rip, nullptr);
  EXPECT_TRUE(rip->reviveButton.Get()->sceneObject().activeSelf());
  EXPECT_FALSE(rip->skipButton.Get()->sceneObject().activeSelf());
}

TEST_F(PlayerActionsTest, ARevivalWithinTheSecondCancelsTheDeathScreen) {
  KodoExtension::GUI::GUIController::Ins()->showLog = true;
  player->Die(true);
  Frames(20);
  player->Revive();
  // 20 frames before the revival and 96 after it make about 1.8 s, well past the moment the screen
  // would have opened.
  Frames(static_cast<int>(1.5f / kStep));
  EXPECT_FALSE(Logged("RipGUIS"));
}

TEST_F(PlayerActionsTest, DeadPlayerIgnoresInputAndReviveBringsHimBack) {
  SettleOnFlat();
  int revived = 0;
  auto token = PlayerS::OnRevive.Subscribe([&] { ++revived; });
  player->Die(false);
  stick->value = {0, 1};
  Frames(30);
  EXPECT_EQ(player->CurrentSpeed(), 0.0f);
  player->Revive();
  EXPECT_TRUE(player->IsAlive());
  EXPECT_EQ(revived, 1);
  // The stick is still held from before the revival, so the same input that was ignored now builds
  // speed.
  Frames(30);
  EXPECT_GT(player->CurrentSpeed(), 0.0f);
  PlayerS::OnRevive.Unsubscribe(token);
}

TEST_F(PlayerActionsTest, PlacementKeepsOnlyTheYawAndClearsSpeed) {
  SettleOnFlat();
  stick->value = {0, 1};
  Frames(60);
  stick->value = {};
  // Riding on the ground he is pressed into it: both vertical velocities are below zero.
  ASSERT_LT(player->FallVelocity(), 0.0f);
  ASSERT_LT(player->LowestFallVelocity(), 0.0f);
  ASSERT_GT(player->CurrentSpeed(), 0.0f);
  int resets = 0;
  auto token = PlayerS::OnResetPosition.Subscribe([&] { ++resets; });
  engine::SceneObject* start = engine::SceneObject::Create("Start");
  // Pitch and roll are deliberately non-zero: of (25, 135, -15) only the 135 may survive.
  start->transform().SetPositionAndRotation({kFlatLane, 1, -20}, engine::Quaternion::Euler(25, 135, -15));
  player->SetPosition(start->transform(), true);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(player->CurrentSpeed(), 0.0f);
  // No frame has run since the placement, so gravity has not yet touched the cleared velocities
  // and exact zeros can be expected.
  EXPECT_EQ(player->FallVelocity(), 0.0f);
  EXPECT_EQ(player->LowestFallVelocity(), 0.0f);
  const Vector3 e = player->transform().eulerAngles();
  // DeltaAngle folds the wrap-around: a pitch read back as 359.9999 counts as -0.0001 and not as
  // nearly a full turn.
  EXPECT_NEAR(engine::mathf::DeltaAngle(0, e.x), 0, 1e-3f);
  EXPECT_NEAR(engine::mathf::DeltaAngle(0, e.z), 0, 1e-3f);
  EXPECT_NEAR(e.y, 135, 1e-2f);
  EXPECT_EQ(position(), (Vector3{kFlatLane, 1, -20}));
  PlayerS::OnResetPosition.Unsubscribe(token);
}

TEST_F(PlayerActionsTest, DeactivatedPlayerIsHeldStill) {
  Place({kFlatLane, 0.05f, -50});
  player->Deactivate();
  // Environment speed and stick would each set an active rider moving, so both are applied before
  // expecting an exact zero.
  player->AddEnvironmentSpeed(2);
  stick->value = {0, 1};
  Frames(30);
  EXPECT_EQ(velocity(), Vector3::Zero());
  EXPECT_EQ(player->CurrentSpeed(), 0.0f);
}

// A template missing what the controller needs: each reference named, no activation, no crash.
TEST(PlayerTemplateTest, MissingReferencesAreNamedAndKeepThePlayerInactive) {
  Game::Install();
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  engine::Log::SetStderr(false);
  testing_support::LogCapture log;
  {
    // The inner block destroys the runtime while the log capture and the settings store, declared
    // outside it, are still alive.
    engine::Runtime rt;
    engine::SceneObject* o = engine::SceneObject::Create("Rider");
    o->AddComponent<engine::Rigidbody>();
    o->AddComponent<HumanRiderController>();
    PlayerS* p = o->AddComponent<PlayerS>();
    // The one reference that is supplied, so that the last check can show that only missing ones
    // are reported.
    p->moveConfigs = engine::AssetRef<PlayerMoveConfigsS>("Datas/Configs/PlayerMoveConfigs");
    rt.Frame(kStep);
    p->Active();
    // Input is raised and frames are run although activation was refused, to show that an
    // incomplete player gets through them without a crash.
    ControlPositionJoyStick::OnChangeMoveInput.Invoke({0, 1});
    for (int i = 0; i < 10; ++i) rt.Frame(kStep);
    EXPECT_FALSE(p->IsActivated());
    EXPECT_FALSE(p->IsComplete());
  }
  engine::Log::SetStderr(true);
  engine::SettingsStore::SetCurrent(nullptr);
  EXPECT_TRUE(log.HasError({"\"graphic\""}));
  EXPECT_TRUE(log.HasError({"\"camera\""}));
  EXPECT_TRUE(log.HasError({"\"horizontalCollider\""}));
  EXPECT_FALSE(log.HasError({"\"moveConfigs\""}));
}

}  // namespace
}  // namespace player_test
