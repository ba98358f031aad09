/*
 * These tests play a spring that grows the scale to 1.2 and shrinks it back to 1, then calls the
 * finish callback. They cover running it through, cutting it short with Stop, and replaying it
 * before it ends. The rule throughout is that each play's callback arrives exactly once.
 */
#include "kodo/animation/spring_animation.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using KodoExtension::Animation::SpringAnimation;

class SpringAnimationTest : public anim_test::AnimFixture {
 protected:
  SpringAnimation* spring = SceneObject::Create("Spring")->AddComponent<SpringAnimation>();
  Vector3 Scale() const { return spring->transform().localScale(); }
  int finished = 0;
};

TEST_F(SpringAnimationTest, GrowsShrinksAndReportsOnceOnRealTime) {
  engine::Time::SetTimeScale(0);
  spring->Play([this] { ++finished; });
  // Sampled near the peak of the growth; by 0.375 s both steps are over.
  Run(0.125);
  EXPECT_GT(Scale().x, 1.1f);
  Run(0.25);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));
}

TEST_F(SpringAnimationTest, StopCompletesOneStepAtATime) {
  spring->Play([this] { ++finished; });
  spring->Stop();  // grow done at once: the shrink starts
  anim_test::ExpectNear(Scale(), {1.2f, 1.2f, 1.2f});
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(spring->animTween.IsActive());
  spring->Stop();  // shrink done: the finish is delivered
  EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(finished, 1);
  spring->Stop();  // nothing left
  EXPECT_EQ(finished, 1);
}

TEST_F(SpringAnimationTest, ReplayEndsTheEarlierPlayFirst) {
  int second = 0;
  spring->Play([this] { ++finished; });
  Run(0.05);
  spring->Play([&] { ++second; });
  // The second Play delivers the first callback immediately, before any further frame.
  EXPECT_EQ(finished, 1);
  Run(0.5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));
}

TEST_F(SpringAnimationTest, SetUpScaleTakesTheCurrentScale) {
  spring->transform().SetLocalScale({2, 1, 2});
  // The factor multiplies each axis: {2, 1, 2} times 1.5 gives {3, 1.5, 3}.
  spring->SetUpScale(1.5f);
  EXPECT_EQ(spring->originalScale, (Vector3{2, 1, 2}));
  EXPECT_EQ(spring->scaleUp, (Vector3{3, 1.5f, 3}));
}

}  // namespace
