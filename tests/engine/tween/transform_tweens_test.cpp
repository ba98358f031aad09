#include "tween_fixture.h"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::TweenFixture;

namespace {

using TransformTweenTest = TweenFixture;

TEST_F(TransformTweenTest, MovesInWorldAndLocalSpaceAndAxesStayIndependent) {
  Transform* parent = NewTransform("parent");
  parent->SetPosition({5, 0, 0});
  Transform* child = &SceneObject::Create("child", &parent->sceneObject())->transform();
  Tweens::MovePosition(child, {10, 0, 0}, 0.5f);
  Transform* box = NewTransform();
  Tweens::MoveX(box, 4, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveY(box, 2, 0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  ExpectNear(box->position(), {1, 1, 0});
  Run(0.75f);
  ExpectNear(child->position(), {10, 0, 0});
  ExpectNear(child->localPosition(), {5, 0, 0});
  EXPECT_EQ(box->position(), (Vector3{4, 2, 0}));
}

TEST_F(TransformTweenTest, RotationModes) {
  Transform* gate = NewTransform("gate");
  Tweens::LocalRotate(gate, Vector3{0, 180, 0}, 0.5f);  // the checkpoint's turn
  Transform* spin = NewTransform("spin");
  Tweens::LocalRotate(spin, Vector3{0, -360, 0}, 5, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  Transform* full = NewTransform("full");
  Tweens::Rotate(full, Vector3{0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Transform* look = NewTransform("look");
  Tweens::LookAt(look, {0, 0, -10}, 0.5f);
  Run(0.5f);
  EXPECT_NEAR(Quaternion::Angle(gate->localRotation(), Quaternion::Euler(0, 180, 0)), 0, 0.01f);
  EXPECT_NEAR(Quaternion::Angle(full->rotation(), Quaternion::Euler(0, 180, 0)), 0, 0.01f);
  ExpectNear(look->forward(), {0, 0, -1}, 1e-3f);
  Run(0.75f);
  EXPECT_NEAR(spin->localEulerAngles().y, 270, 0.01f);
  Run(5);  // a whole turn later
  EXPECT_NEAR(spin->localEulerAngles().y, 270, 0.01f);
}

TEST_F(TransformTweenTest, IncrementalRotationKeepsTurning) {
  Transform* t = NewTransform();
  Tweens::LocalRotate(t, Quaternion::Euler(0, 90, 0), 1)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Run(2.5f);
  EXPECT_NEAR(t->localEulerAngles().y, 225, 0.01f);
}

TEST_F(TransformTweenTest, ScaleUniformAndPerAxis) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Tweens::Scale(a, 3, 1).SetEase(Ease::Linear);
  Tweens::Scale(b, Vector3{1, 2, 0}, 1).SetEase(Ease::Linear);
  Run(0.5f);
  ExpectNear(a->localScale(), {2, 2, 2});
  ExpectNear(b->localScale(), {1, 1.5f, 0.5f});
}

TEST_F(TransformTweenTest, JumpArcsRiseAndFallOnTopOfTheStraightLine) {
  Transform* t = NewTransform();
  Tween jump = Tweens::Jump(t, {8, 0, 0}, 2, 2, 2).SetEase(Ease::Linear);
  Run(0.25f);  // a quarter into the first arc: 1 - (1 - 0.5)^2 of the height
  ExpectNear(t->position(), {1, 1.5f, 0});
  Run(0.25f);  // its top
  ExpectNear(t->position(), {2, 2, 0});
  Run(0.25f);  // falling, faster: 1 - 0.5^2 of the height
  ExpectNear(t->position(), {3, 1.5f, 0});
  Run(0.25f);
  ExpectNear(t->position(), {4, 0, 0});
  Run(1);
  EXPECT_EQ(t->position(), (Vector3{8, 0, 0}));
  EXPECT_FALSE(jump.IsActive());

  float x = 0;
  Tweens::Jump([&] { return Vector3{x, 0, 0}; }, [&](Vector3 v) { x = v.x; }, {1, 0, 0}, 1, 0, 1);
  EXPECT_EQ(errors.size(), 1u);  // zero jumps: one is used
}

TEST_F(TransformTweenTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
  Transform* t = NewTransform();
  t->SetLocalPosition({1, 2, 3});
  Tweens::ShakePosition(t, 1, Vector3{0.5f, 1, 0});
  float largest = 0;
  for (int i = 0; i < 20; ++i) {
    rt.Frame(0.05f);
    const Vector3 d = t->localPosition() - Vector3{1, 2, 3};
    EXPECT_LE(std::fabs(d.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(d.y), 1.0f + 1e-5f);
    EXPECT_EQ(d.z, 0.0f);
    largest = std::max(largest, d.Magnitude());
  }
  EXPECT_GT(largest, 0.1f);
  ExpectNear(t->localPosition(), {1, 2, 3}, 1e-5f);

  Transform* r = NewTransform("r");
  Tweens::ShakeRotation(r, 0.5f, Vector3{0, 0, 20}, {.vibrato = 0});
  EXPECT_EQ(errors.size(), 1u);
  Run(0.5f);
  EXPECT_NEAR(Quaternion::Angle(r->localRotation(), Quaternion::Identity()), 0, 1e-3f);
}

TEST_F(TransformTweenTest, NullTransformIsAnError) {
  Tween t = Tweens::MoveLocal(nullptr, {}, 1);
  EXPECT_FALSE(t.IsActive());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MoveLocal"), std::string::npos);
}

}  // namespace
