#include "game/camera/camera_rotator_s.h"

#include "camera_rig.h"
#include "engine/math/mathf.h"
#include "game/datas/data_manager_s.h"
#include "game/input/ui_touch_panel_s.h"

namespace camera_rig {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST_F(CameraRigTest, FirstFrameRefocusesBehindThePlayerAndListensToTheSettingsAndThePanel) {
  DataManagerS::SetSensitiveSeting(1);
  player->SetEulerAngles({0, 30, 0});
  player->SetPosition({4, 0, 2});
  Frames(1);
  ExpectNear(rotator->targetAngle, {18, 30, 0});
  EXPECT_LT(AngleFromBehind(), 1e-2f);
  ExpectNear(rotator->transform().position(), {4, 1.5f, 2});
  EXPECT_FLOAT_EQ(rotator->rotateStrength, 0.3f);
  EXPECT_EQ(brain->ActiveVirtualCamera(), Cam(1)) << "the first refocus cuts to the next camera";
  EXPECT_EQ(Cam(1)->follow.Get(), &rotator->transform());
  EXPECT_EQ(Cam(1)->lookAt.Get(), &rotator->transform());

  UITouchPanelS::OnChangeInput.Invoke({10, 0});
  EXPECT_NEAR(rotator->targetAngle.y, 33, 1e-4f);
  DataManagerS::SetSensitiveSeting(0);
  EXPECT_FLOAT_EQ(rotator->rotateStrength, 0.1f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CameraRigTest, LongDragsStopAtThePitchLimitsWhileYawHasNone) {
  Frames(1);  // sensitivity 0.5: 0.2 degrees per pixel
  struct Case {
    const char* what;
    Vector2 delta;
    Vector3 expected;
  };
  for (const Case& c : {Case{"finger up: pitch falls", {0, 50}, {-88, 0, 0}},
                        Case{"finger down: pitch rises", {0, -50}, {88, 0, 0}},
                        Case{"sideways: yaw keeps turning", {50, 0}, {18, 1000, 0}}}) {
    SCOPED_TRACE(c.what);
    rotator->targetAngle = {18, 0, 0};
    for (int i = 0; i < 100; ++i) rotator->UpdateInput(c.delta);
    ExpectNear(rotator->targetAngle, c.expected);
  }
  // The pivot follows the clamped target, never past it.
  rotator->targetAngle = {18, 0, 0};
  for (int i = 0; i < 100; ++i) rotator->UpdateInput({0, 50});
  Frames(64);
  EXPECT_NEAR(engine::mathf::DeltaAngle(0, rotator->transform().eulerAngles().x), -88, 0.05f);
}

TEST_F(CameraRigTest, SteeringRefocusesTimeToRefocusAfterTheLastRealDrag) {
  struct Case {
    const char* what;
    bool steering;
    Vector2 everyFrame;  // a drag before every frame, its sign alternating so the pivot stays put
    bool refocuses;
  };
  for (const Case& c :
       {Case{"steering", true, {}, true}, Case{"steering with jitter", true, {0.2f, 0.2f}, true},
        Case{"steering while dragging", true, {0.3f, 0.2f}, false}, Case{"no steering", false, {}, false}}) {
    SCOPED_TRACE(c.what);
    rotator->Refocus();
    Frames(2);
    rotator->UpdateInput({450, 0});  // 90 degrees of yaw
    rotator->NeedRefocus = c.steering;
    float sign = 1;
    const auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        if (c.everyFrame.SqrMagnitude() > 0) rotator->UpdateInput(c.everyFrame * (sign = -sign));
        Frames(1);
      }
    };
    run(62);  // 62/64 s after the drag: turned away and not refocusing yet
    EXPECT_NEAR(AngleFromBehind(), 90, 3);
    run(18);
    if (c.refocuses) {
      EXPECT_LT(AngleFromBehind(), 80);
      run(6 * 64);
      EXPECT_LT(AngleFromBehind(), 1);
      // A drag now goes on from where the refocus left the pivot.
      rotator->NeedRefocus = false;
      rotator->UpdateInput({50, 0});
      EXPECT_NEAR(engine::mathf::DeltaAngle(player->eulerAngles().y + 10, rotator->targetAngle.y), 0, 1.5f);
    } else {
      EXPECT_NEAR(AngleFromBehind(), 90, 3);
    }
  }
}

TEST_F(CameraRigTest, RefocusMidRefocusKeepsThePitchSigned) {
  Frames(1);
  rotator->UpdateInput({0, 250});  // pitch 18 - 50 = -32: looking up
  Frames(64);
  rotator->NeedRefocus = true;
  Frames(10);  // refocus under way, pitch still below zero
  ASSERT_LT(rotator->targetAngle.x, 0);
  EXPECT_GT(rotator->targetAngle.x, -32);
  rotator->NeedRefocus = false;
  rotator->UpdateInput({0, 1});
  EXPECT_LT(rotator->targetAngle.x, 0) << "a pitch read back as 330 would clamp to 88";
}

TEST_F(CameraRigTest, PlacementWithRefocusCutsToTheNextCameraAndSnapsThePivotInOneFrame) {
  Frames(2);
  rotator->UpdateInput({300, -100});
  Frames(30);
  ASSERT_GT(AngleFromBehind(), 30);
  ASSERT_EQ(brain->ActiveVirtualCamera(), Cam(1));
  engine::Time::SetTimeScale(0.25f);  // slow motion: the collision pause is real time

  // What the player's placement with refocus does: it moves, then re-centres the camera.
  player->SetPosition({50, 0, 10});
  player->SetEulerAngles({0, 120, 0});
  rotator->Refocus();
  EXPECT_LT(AngleFromBehind(), 1e-2f);
  ExpectNear(rotator->transform().position(), {50, 1.5f, 10});
  EXPECT_EQ(controller->currentCameraIndex, 0);
  EXPECT_TRUE(CollidersOff());

  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), Cam(0));
  EXPECT_TRUE(brain->IsBlending());
  // The new shot starts where it belongs, with no damping lag from its last use.
  ExpectNear(Cam(0)->state().position, rotator->transform().position() - rotator->transform().forward() * 6);

  Frames(23);  // 24/64 s of real time
  EXPECT_TRUE(CollidersOff());
  Frames(2);  // 26/64 s: past the 0.4 s blend time
  EXPECT_TRUE(CollidersOn());
  Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace camera_rig
