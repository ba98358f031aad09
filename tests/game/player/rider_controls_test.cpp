// The controls record and the controllers that write it: a rider driven by code alone over a
// course, a second rider beside the player's, and the one-tick life of a request.
#include <cmath>
#include <functional>

#include "game/player/player_fixture.h"
#include "kodo/gui/gui_controller.h"

namespace player_test {
namespace {

using engine::Vector2;
using engine::Vector3;

/// Code at the handlebars: `drive` fills the record from what the rider is doing.
class ScriptedController : public RiderController {
 public:
  // May be left empty: WriteControls then still counts the call and leaves the record as it was
  // handed over.
  std::function<void(const PlayerS&, RiderControls&)> drive;
  int calls = 0;
  void WriteControls(RiderControls& controls) override {
    ++calls;
    if (drive) drive(*GetComponent<PlayerS>(), controls);
  }
};

// Adds a course of its own and a way to get a second rider. The course is built only by the test
// that calls BuildGapCourse.
class RiderControlsTest : public PlayerFixture {
 protected:
  // Away from the fixture's lanes: a run-up ending at z = 10, a 4 m gap, then a floor 1 m higher.
  static constexpr float kCourseLane = 160, kGapStart = 10, kGapEnd = 14, kFarTop = 1;

  // Each box is given by its centre and its size. The near floor is centred at z = -10 and 40
  // long, so it runs from -30 to 10 with its top at y = 0. The far one is centred at z = 34 and
  // runs from 14 to 54 with its top at 0.5 + 0.5 = 1.
  void BuildGapCourse() {
    Box("NearFloor", {kCourseLane, -0.5f, kGapStart - 20}, {10, 1, 40});
    Box("FarFloor", {kCourseLane, kFarTop - 0.5f, kGapEnd + 20}, {10, 1, 40});
  }

  /// A second rider from the player's template, on the flat lane beside the first.
  PlayerS* SecondRider() {
    const engine::SceneObject* prefab = engine::Resources::Get().LoadTemplate("Prefabs/Player");
    PlayerS* rider = engine::Instantiate(*prefab)->GetComponent<PlayerS>();
    // The copy gets the fixture's camera before its first frame, so its human controller has one
    // from the start.
    rider->GetComponent<HumanRiderController>()->camera = &camera->transform();
    Frames(1);
    rider->Active();
    // Tests with two riders put the player's at kFlatLane - 3, so the two ride 6 m apart and do
    // not touch.
    rider->SetPosition({kFlatLane + 3, 0.05f, -60}, engine::Quaternion::Identity());
    return rider;
  }
};

TEST_F(RiderControlsTest, CodeAloneRidesOverAGapUpAStepToTheTarget) {
  BuildGapCourse();
  // Nothing the person playing uses takes part: no stick vector, no key, no human controller.
  stick->sceneObject().SetActive(false);
  auto* pilot = player->sceneObject().AddComponent<ScriptedController>();
  // Adding the component is not enough: the rider takes his controls from the controller set here.
  player->SetController(pilot);
  const Vector3 target{kCourseLane, kFarTop, kGapEnd + 12};
  // Shared with the script below, which sets it together with the jump request, so the request is
  // written in one call and not repeated while the rider is still near the edge.
  bool jumped = false;
  pilot->drive = [&](const PlayerS& rider, RiderControls& c) {
    const Vector3 to = target - rider.transform().position();
    // The height difference is dropped and world z becomes the stick's y. From the start at (160,
    // -20) to the target at (160, 26) the offset is (0, 46), which gives a steer of (0, 1).
    c.steer = Vector2{to.x, to.z}.Normalized();
    // Off the near edge's last two metres, once.
    if (!jumped && rider.transform().position().z > kGapStart - 2) c.jump = jumped = true;
  };
  Place({kCourseLane, 0.05f, -20});

  bool reached = false;
  float lowest = 0;
  // At most 600 frames, so a rider who gets stuck fails the test instead of hanging it.
  for (int i = 0; i < 600 && !reached; ++i) {
    Frames(1);
    const Vector3 at = position();
    lowest = std::min(lowest, at.y);
    // The height must match as well as the place on the ground, so passing beneath or high above
    // the target does not count as arriving.
    reached = std::hypot(at.x - target.x, at.z - target.z) < 1 && std::fabs(at.y - target.y) < 0.2f;
  }
  EXPECT_TRUE(reached) << "ended at " << position().x << " " << position().y << " " << position().z;
  EXPECT_TRUE(jumped);
  EXPECT_GT(lowest, -0.2f) << "never dropped into the gap";
  EXPECT_GT(pilot->calls, 0);
  EXPECT_EQ(player->Controller(), pilot);
}

TEST_F(RiderControlsTest, ASecondRiderIgnoresTheStickAndRaisesOnlyHisOwnEvents) {
  // The five static events share one counter: the test needs to know that none was raised, not
  // which one.
  int staticEvents = 0;
  const engine::Subscription moved = PlayerS::OnMove.Subscribe([&] { ++staticEvents; });
  const engine::Subscription dead = PlayerS::OnDead.Subscribe([&] { ++staticEvents; });
  const engine::Subscription fly = PlayerS::OnToggleFly.Subscribe([&](bool) { ++staticEvents; });
  const engine::Subscription revived = PlayerS::OnRevive.Subscribe([&] { ++staticEvents; });
  const engine::Subscription placed = PlayerS::OnResetPosition.Subscribe([&] { ++staticEvents; });
  KodoExtension::GUI::GUIController::Ins()->showLog = true;
  PlayerS* second = SecondRider();
  auto* code = second->sceneObject().AddComponent<ScriptedController>();
  // The script reads this by reference at each call, so assigning to it steers the rider from the
  // next call on. It stays zero during the loop, where the second rider must stand still.
  Vector2 codeSteer;
  code->drive = [&](const PlayerS&, RiderControls& c) { c.steer = codeSteer; };

  // The order matters: the second pass leaves the script in charge, and the steering after the
  // loop relies on that.
  for (RiderController* driver :
       {static_cast<RiderController*>(nullptr), static_cast<RiderController*>(code)}) {
    SCOPED_TRACE(driver ? "code-driven" : "no controller");
    second->SetController(driver);
    Place({kFlatLane - 3, 0.05f, -60});
    second->SetPosition({kFlatLane + 3, 0.05f, -60}, engine::Quaternion::Identity());
    // The riders settle on the floor before the position is taken, so the small drop from 0.05 is
    // not counted as movement.
    Frames(10);
    const Vector3 secondAt = second->transform().position();
    stick->value = {0, 1};
    Frames(60);
    stick->value = {};
    Frames(2);  // the last vector steers for one more tick
    // The control for the two checks below: if the stick had moved nobody, a second rider standing
    // still would prove nothing.
    EXPECT_GT(position().z, -60 + 3) << "the player's rider rode";
    EXPECT_EQ(second->CurrentSpeed(), 0.0f);
    EXPECT_LT((second->transform().position() - secondAt).Magnitude(), 0.01f);
  }

  // Steered by code, flying, placed, a hard landing, death and revival: his own events only.
  struct {
    int steered = 0, fly = 0, placed = 0, hardLandings = 0, died = 0, revived = 0;
  } own;
  // Subscribed only after the loop, so the two placements made in it are not in own.placed.
  second->onSteered.Subscribe([&] { ++own.steered; });
  second->onFlyToggled.Subscribe([&](bool) { ++own.fly; });
  second->onPlaced.Subscribe([&] { ++own.placed; });
  second->onHardLanding.Subscribe([&] { ++own.hardLandings; });
  second->onDied.Subscribe([&](bool) { ++own.died; });
  second->onRevived.Subscribe([&] { ++own.revived; });
  // The loop rode and placed the player's own rider, whose events do belong here, so the count
  // starts again for the second rider's part.
  staticEvents = 0;
  codeSteer = {0, 1};
  Frames(30);
  EXPECT_GT(second->CurrentSpeed(), 1.0f);
  codeSteer = {};
  second->ToggleFly(true);
  second->StopFly();
  // A fall from height h ends at a speed of sqrt(2gh), so v * v / (2 * g) is the height that just
  // reaches the hard-landing speed, and 4 m more goes past it. With g = 10 and v = 20, for
  // example, that is 20 m and he starts at 24.
  const float g = configs().Gravity, v = -configs().HardLandingVelocity;
  second->SetPosition({kFlatLane + 3, v * v / (2 * g) + 4, -50}, engine::Quaternion::Identity());
  // Contact with the floor he was just lifted from must not pass for the landing, so two frames go
  // by before the wait.
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return second->HasGroundContact(); }, 2000));
  second->Die(true);
  Frames(static_cast<int>(1.5f / kStep));
  EXPECT_FALSE(Logged("RipGUIS")) << "his death is not the player's";
  second->Revive();
  EXPECT_EQ(staticEvents, 0);
  EXPECT_GT(own.steered, 20);
  EXPECT_EQ(own.fly, 2);
  EXPECT_EQ(own.placed, 1);
  EXPECT_EQ(own.hardLandings, 1);
  EXPECT_EQ(own.died, 1);
  EXPECT_EQ(own.revived, 1);

  // The player's rider still raises them.
  player->SetPosition({kFlatLane - 3, 0.05f, -60}, engine::Quaternion::Identity());
  EXPECT_EQ(staticEvents, 1);
  // The static events outlive this test while the handlers refer to its local counter, so each
  // subscription has to end here.
  PlayerS::OnMove.Unsubscribe(moved);
  PlayerS::OnDead.Unsubscribe(dead);
  PlayerS::OnToggleFly.Unsubscribe(fly);
  PlayerS::OnRevive.Unsubscribe(revived);
  PlayerS::OnResetPosition.Unsubscribe(placed);
}

TEST_F(RiderControlsTest, AJumpPressedWhileNoPhysicsTickRunsIsTakenOnceWhenTheyResume) {
  Place({kFlatLane, 0.05f, -50});
  // He must be down and settled first, or the jump would be asked of a rider still dropping from
  // his placement.
  ASSERT_TRUE(FramesUntil([&] { return player->HasGroundContact() && player->FallVelocity() < 0; }, 200));
  player->SetDoubleJump(true);  // a jump taken twice would show
  engine::Time::SetTimeScale(0);
  engine::Keyboard::Press(engine::Key::Space);
  // The key is down for this one frame and up again before time resumes, so the later jump can
  // only come from a request that was kept.
  Frames(1);
  engine::Keyboard::Release(engine::Key::Space);
  Frames(5);
  EXPECT_EQ(player->JumpCount(), 0) << "no tick has run";
  engine::Time::SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(player->JumpCount(), 1);
  EXPECT_TRUE(player->IsJumping());
  // With double jump allowed, a request left in the record would be taken again during these
  // frames and bring the count to 2.
  Frames(10);
  EXPECT_EQ(player->JumpCount(), 1);
}

TEST_F(RiderControlsTest, AJumpPressedWhileDeadIsDroppedNotTakenAfterTheRevival) {
  Place({kFlatLane, 0.05f, -50});
  ASSERT_TRUE(FramesUntil([&] { return player->HasGroundContact() && player->FallVelocity() < 0; }, 200));
  player->Die(true);
  engine::Time::SetTimeScale(0);  // as under the death screen
  engine::Keyboard::Press(engine::Key::Space);
  Frames(1);
  engine::Keyboard::Release(engine::Key::Space);
  Frames(1);
  // Revived while time still stands, so a request kept from his death would be taken by the first
  // ticks afterwards.
  player->Revive();
  engine::Time::SetTimeScale(1);
  Frames(10);
  EXPECT_EQ(player->JumpCount(), 0);
  EXPECT_FALSE(player->IsJumping());
}

TEST_F(RiderControlsTest, TheHumanControllerTurnsTheStickByTheCameraYaw) {
  camera->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // looking along +x
  Place({kFlatLane, 0.05f, -80});
  stick->value = {0, 1};
  Frames(60);
  // Without the turn, stick (0, 1) would drive him along +z. With the camera at yaw 90 the speed
  // must be along x, with next to nothing left on z.
  const Vector3 v = velocity();
  EXPECT_GT(v.x, 3.0f);
  EXPECT_NEAR(v.z, 0, 0.5f);
}

TEST_F(RiderControlsTest, DevelopmentKeysFlyStopAndBoostOnlyWithAKeyboard) {
  // Key::Count in `held` stands for no held key.
  struct Case {
    const char* name;
    bool present;
    engine::Key held, pressed;
    bool flyingBefore, flyingAfter;
    float boost;
  };
  const float top = configs().MaxBoostSpeed;
  const Case cases[] = {
      {"F+1 flies", true, engine::Key::F, engine::Key::Alpha1, false, true, 0},
      {"F+2 lands", true, engine::Key::F, engine::Key::Alpha2, true, false, 0},
      {"1 alone does nothing", true, engine::Key::Count, engine::Key::Alpha1, false, false, 0},
      {"B boosts", true, engine::Key::Count, engine::Key::B, false, false, top},
      {"no keyboard", false, engine::Key::F, engine::Key::Alpha1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One rider goes through all the cases, so each sets its own flying state and clears the boost
    // left by the one before.
    player->ToggleFly(c.flyingBefore);
    player->SetBoostSpeed(0);
    engine::Keyboard::SetPresent(c.present);
    if (c.held != engine::Key::Count) engine::Keyboard::Press(c.held);
    engine::Keyboard::Press(c.pressed);
    Frames(2);
    // Lets go of both keys, or F would still be held in the next case.
    engine::Keyboard::Reset();
    EXPECT_EQ(player->IsFlying(), c.flyingAfter);
    EXPECT_NEAR(player->CurrentBoostSpeed(), c.boost, 0.2f);
  }
  engine::Keyboard::SetPresent(false);
}

TEST_F(RiderControlsTest, TheRiderIsNoLongerSteeredOnceTheStickStopsRaisingItsVector) {
  Place({kFlatLane, 0.05f, -80});
  stick->value = {0, 1};
  Frames(30);
  EXPECT_TRUE(player->IsSteered());
  const float speed = player->CurrentSpeed();
  stick->sceneObject().SetActive(false);  // the play screen closed with the stick held
  // The two single frames are the point of the test: the first still uses the vector raised before
  // the stick went off, and the second finds none.
  Frames(1);
  EXPECT_TRUE(player->IsSteered()) << "the last frame's vector still counts";
  EXPECT_GT(player->CurrentSpeed(), speed);
  Frames(1);
  EXPECT_FALSE(player->IsSteered());
  const float coasting = player->CurrentSpeed();
  Frames(10);
  EXPECT_LT(player->CurrentSpeed(), coasting);
}

}  // namespace
}  // namespace player_test
