/*
 * These tests add one looping animation at a time to a plain scene object, advance frames through
 * the fixture's Run and read the transform back. Several set the time scale to 0, which separates
 * animations that keep moving on real time from those that wait for game time. What Stop leaves
 * behind is checked for each kind: some freeze where they are, others return to a rest pose.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "kodo/animation/clock_wise_animation.h"
#include "kodo/animation/scale_anim.h"
#include "kodo/animation/shaking_anim.h"
#include "kodo/animation/spinning_anim.h"
#include "kodo/animation/yoyo_animation.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using namespace KodoExtension::Animation;

class LoopingAnimTest : public anim_test::AnimFixture {
 protected:
  SceneObject* object = SceneObject::Create("Decoration");
};

// GetPath is called directly, without running a frame, so only the choice of end points is under
// test.
TEST_F(LoopingAnimTest, YoYoPathForEachPivot) {
  struct Case {
    AnimPivot pivot;
    bool reverse;
    float first, second;
  };
  // From y = 5 with distance 2, Positive runs 5 to 7, Negative 3 to 5, and Center splits the
  // distance into 5 - 1 = 4 and 5 + 1 = 6. Reverse only swaps the two ends.
  const Case cases[] = {
      {AnimPivot::Positive, false, 5, 7}, {AnimPivot::Positive, true, 7, 5},
      {AnimPivot::Center, false, 4, 6},   {AnimPivot::Center, true, 6, 4},
      {AnimPivot::Negative, false, 3, 5}, {AnimPivot::Negative, true, 5, 3},
  };
  auto* yoyo = object->AddComponent<YoYoAnimation>();
  yoyo->distance = 2;
  for (const Case& c : cases) {
    // Reverse adds 0 or 1 to twice the pivot, so each case prints a different number when it
    // fails.
    SCOPED_TRACE(static_cast<int>(c.pivot) * 2 + c.reverse);
    yoyo->pivot = c.pivot;
    yoyo->reverse = c.reverse;
    Vector3 first, second;
    yoyo->GetPath({1, 5, 9}, first, second);
    EXPECT_EQ(first, (Vector3{1, c.first, 9}));
    EXPECT_EQ(second, (Vector3{1, c.second, 9}));
  }
  // On the X axis only x may change: 1 + 2 = 3, while y and z keep their start values.
  yoyo->axis = AnimAxis::X;
  yoyo->pivot = AnimPivot::Positive;
  yoyo->reverse = false;
  Vector3 first, second;
  yoyo->GetPath({1, 5, 9}, first, second);
  EXPECT_EQ(second, (Vector3{3, 5, 9}));
}

TEST_F(LoopingAnimTest, YoYoAroundItsCentreOnRealTimeWhilePaused) {
  object->transform().SetLocalPosition({0, 5, 0});
  auto* yoyo = object->AddComponent<YoYoAnimation>();
  yoyo->pivot = AnimPivot::Center;
  yoyo->distance = 2;
  yoyo->timeDo = 1;
  // alwayUpdate is left at its default here, and the movement below must happen although game time
  // stands still.
  engine::Time::SetTimeScale(0);
  Run(anim_test::kStep);  // first frame: it starts by itself, from the low end
  EXPECT_NEAR(object->transform().localPosition().y, 4, 0.01f);
  // One leg lasts timeDo = 1 s; the two extra frames are slack for reaching the far end, 5 + 1 =
  // 6.
  Run(1 + 2 * anim_test::kStep);
  EXPECT_NEAR(object->transform().localPosition().y, 6, 0.02f);
  Run(1);
  EXPECT_NEAR(object->transform().localPosition().y, 4, 0.02f);

  yoyo->Stop();
  // Where Stop leaves the object is not fixed here, only that no later frame moves it.
  const float stoppedAt = object->transform().localPosition().y;
  Run(0.5);
  EXPECT_EQ(object->transform().localPosition().y, stoppedAt);
}

TEST_F(LoopingAnimTest, YoYoOnGameTimeWaitsForThePause) {
  object->transform().SetLocalPosition({0, 5, 0});
  auto* yoyo = object->AddComponent<YoYoAnimation>();
  // With alwayUpdate off the animation follows the time scale, so a full second at scale 0 must
  // leave y at 5.
  yoyo->alwayUpdate = false;
  yoyo->distance = 2;
  engine::Time::SetTimeScale(0);
  Run(1);
  EXPECT_NEAR(object->transform().localPosition().y, 5, 1e-3f);
  engine::Time::SetTimeScale(1);
  Run(1 + 2 * anim_test::kStep);
  EXPECT_NEAR(object->transform().localPosition().y, 7, 0.02f);
}

TEST_F(LoopingAnimTest, SpinningReversedAboutYTurnsBackwardsOnceEveryCycle) {
  auto* spin = object->AddComponent<SpinningAnim>();
  spin->spinY = true;
  spin->reverseY = true;
  engine::Time::SetTimeScale(0);
  Run(anim_test::kStep);  // starts at its first frame
  // A quarter turn takes 1.25 s, so a full cycle is 5 s. After 3.75 s the angle is -270, the same
  // orientation as +90.
  Run(1.25);
  anim_test::ExpectRotation(object->transform().localRotation(), Quaternion::Euler(0, -90, 0), 1.2f);
  Run(2.5);
  anim_test::ExpectRotation(object->transform().localRotation(), Quaternion::Euler(0, 90, 0), 1.2f);  // -270
  spin->Stop();
  EXPECT_EQ(object->transform().localRotation(), Quaternion::Identity());
}

TEST_F(LoopingAnimTest, ClockWiseSwingsBetweenItsAnglesAndStopsAtTheRootAngle) {
  auto* swing = object->AddComponent<ClockWiseAnimation>();
  // Must be set before the first frame, because that is when auto play would begin.
  swing->autoPlay = false;
  // The swing runs from -15 to 15 whatever the root angle is; 5 lies off its centre, so the rest
  // angle after Stop can be told apart from the middle of the swing.
  swing->rootAngle = 5;
  Run(anim_test::kStep);
  EXPECT_EQ(object->transform().localRotation(), Quaternion::Identity());  // no auto play
  swing->Play();
  // No frame runs after Play, so Play itself must apply the starting angle.
  anim_test::ExpectRotation(object->transform().localRotation(), Quaternion::Euler(0, 0, -15));
  Run(0.5 + anim_test::kStep);
  anim_test::ExpectRotation(object->transform().localRotation(), Quaternion::Euler(0, 0, 15), 1.0f);
  Run(0.5);
  anim_test::ExpectRotation(object->transform().localRotation(), Quaternion::Euler(0, 0, -15), 1.0f);
  swing->Stop();
  anim_test::ExpectRotation(object->transform().localRotation(), Quaternion::Euler(0, 0, 5));
}

TEST_F(LoopingAnimTest, ScaleAnimPulsesAndStartsOnEveryEnableWhenAsked) {
  // Adding the component while the object is inactive leaves time to set startInEnable before the
  // enable hook reads it.
  object->SetActive(false);
  auto* pulse = object->AddComponent<ScaleAnim>();
  pulse->startInEnable = true;
  // A scale other than 1 shows that starting overwrites the current scale with the animation's own
  // original.
  object->transform().SetLocalScale({2, 2, 2});
  object->SetActive(true);  // starts in its enable hook
  EXPECT_EQ(object->transform().localScale(), (Vector3{1, 1, 1}));
  Run(anim_test::kStep);  // not again at the first frame
  Run(0.5);
  anim_test::ExpectNear(object->transform().localScale(), {0.9f, 0.9f, 0.9f}, 0.01f);
  Run(0.5);
  anim_test::ExpectNear(object->transform().localScale(), {1, 1, 1}, 0.01f);
  object->SetActive(false);
  object->SetActive(true);  // played again: snapped back to the original scale
  EXPECT_EQ(object->transform().localScale(), (Vector3{1, 1, 1}));
  // Stopping a quarter second in catches the pulse between its ends, so the exact 1 afterwards
  // comes from Stop.
  Run(0.25);
  pulse->Stop();
  EXPECT_EQ(object->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST_F(LoopingAnimTest, ShakingStopsWithThePauseAndReturnsToItsRoot) {
  object->transform().SetLocalPosition({1, 2, 3});
  auto* shake = object->AddComponent<ShakingAnim>();
  shake->strength = 1;
  Run(0.1);
  EXPECT_NE(object->transform().localPosition(), (Vector3{1, 2, 3}));
  engine::Time::SetTimeScale(0);
  // Read after the pause but before another frame, so any shake during the pause would show as a
  // difference.
  const Vector3 frozen = object->transform().localPosition();
  Run(0.2);
  EXPECT_EQ(object->transform().localPosition(), frozen);
  // Stop puts the root position back at once, even with game time at 0 and no frame run.
  shake->Stop();
  EXPECT_EQ(object->transform().localPosition(), (Vector3{1, 2, 3}));
}

}  // namespace
