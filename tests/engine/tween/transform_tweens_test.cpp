/*
 * Drives transforms with move, rotate, scale, jump and shake tweens and checks position, rotation
 * or scale at times where the right answer can be worked out by hand. Checks in mid-tween set a
 * linear ease so that progress is simply time over duration; tweens left on their default ease are
 * checked at their end. The long spin test instead computes its own expected rotation in double
 * for every frame. The errors list of the fixture collects what the engine logs, so bad arguments
 * are checked by counting it.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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
  // A world target: under a parent at x = 5 it has to come out as local x = 5.
  Tweens::MovePosition(child, {10, 0, 0}, 0.5f);
  Transform* box = NewTransform();
  // Two tweens run on one transform at once. Each may write only its own axis, or the later one
  // would undo the other: after 0.25 s x is 4 * 0.25 = 1 and y is 2 * 0.5 = 1.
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
  // Taken the shortest way, a turn to 360 degrees would not move at all. This mode goes all the
  // way round, so halfway it stands at 180.
  Tweens::Rotate(full, Vector3{0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Transform* look = NewTransform("look");
  Tweens::LookAt(look, {0, 0, -10}, 0.5f);
  Run(0.5f);
  EXPECT_NEAR(Quaternion::Angle(gate->localRotation(), Quaternion::Euler(0, 180, 0)), 0, 0.01f);
  EXPECT_NEAR(Quaternion::Angle(full->rotation(), Quaternion::Euler(0, 180, 0)), 0, 0.01f);
  ExpectNear(look->forward(), {0, 0, -1}, 1e-3f);
  Run(0.75f);
  // After 1.25 of 5 s the spin has turned by -90 degrees, which reads back as 270.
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
  // Each pass starts where the last one ended: two passes make 180 degrees and half of the third
  // adds 45.
  EXPECT_NEAR(t->localEulerAngles().y, 225, 0.01f);
}

// A turn of `degrees` about a unit axis, worked out in double.
Quaternion TurnAbout(Vector3 axis, double degrees) {
  // A quaternion holds half the angle, so degrees become radians and are halved in one go: 180
  // gives pi / 2, hence s = 1 and w = 0.
  const double half = degrees * 3.14159265358979323846 / 360.0;
  const auto s = static_cast<float>(std::sin(half));
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

// Spins step their rotation on from the last frame's; over a long run of uneven frames every frame
// must still stand where the closed form of its elapsed time puts it, within a few float roundings
// (more as the angle grows, since progress itself is a float).
TEST_F(TransformTweenTest, SpinsStayOnTheirClosedFormOverALongRun) {
  // A tilted start makes the order of multiplication matter; from the identity, own-axis and
  // world-axis turns would look the same.
  const Quaternion tilt = Quaternion::Euler(20, 35, -10);
  struct Spin {
    const char* name;
    Transform* transform;
    Vector3 axis;
    // Chooses the side the turn is multiplied on: right of the start for the transform's own axes,
    // left for fixed ones.
    bool ownAxes;
    Quaternion start;
    std::function<double(double)> degrees;  // of seconds played
  };
  std::vector<Spin> spins;
  Transform* coin = NewTransform("coin");
  coin->SetLocalRotation(tilt);
  Tweens::LocalRotate(coin, Vector3{0, 360, 0}, 1.6f, RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  spins.push_back({"own axis", coin, Vector3::Up(), true, tilt,
                   [](double s) { return 360.0 * std::fmod(s, 1.6) / 1.6; }});
  Transform* wheel = NewTransform("wheel");
  wheel->SetLocalRotation(tilt);
  Tweens::LocalRotate(wheel, Vector3{0, 0, -720}, 3, RotateMode::WorldAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
  spins.push_back({"world axis", wheel, Vector3::Forward(), false, tilt,
                   [](double s) { return -720.0 * std::fmod(s, 3.0) / 3.0; }});
  Transform* dial = NewTransform("dial");
  Tweens::LocalRotate(dial, Quaternion::Euler(0, 0, 50), 0.7f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // No fmod here, since incremental passes add up: over the run of about 185 s the angle grows
  // past 13,000 degrees.
  spins.push_back({"incremental", dial, Vector3::Forward(), false, Quaternion::Identity(),
                   [](double s) { return 50.0 * s / 0.7; }});

  double played = 0;
  for (int frame = 0; frame < 10000; ++frame) {
    // Three step lengths are mixed so that the turn per frame keeps changing.
    const float step = frame % 31 == 0 ? 0.05f : (frame % 7 == 0 ? 1.0f / 45 : 1.0f / 60);
    rt.Frame(step);
    // Adds the same float the runtime was given, so the rounding of 1/60 is part of both sides.
    played += step;
    for (const Spin& spin : spins) {
      const double degrees = spin.degrees(played);
      const Quaternion turn = TurnAbout(spin.axis, degrees);
      Quaternion e = spin.ownAxes ? spin.start * turn : turn * spin.start;
      const Quaternion q = spin.transform->localRotation();
      // q and -q are the same rotation, and a full turn flips the sign, so e is brought to q's
      // side before comparing part by part.
      if (Quaternion::Dot(q, e) < 0) e = {-e.x, -e.y, -e.z, -e.w};
      const float off =
          std::max({std::fabs(q.x - e.x), std::fabs(q.y - e.y), std::fabs(q.z - e.z), std::fabs(q.w - e.w)});
      // The second term grows with the half-angle in radians: at 720 degrees that is about 6.28,
      // which adds some 1.5e-6.
      const double allowed = 8e-6 + 2.4e-7 * std::fabs(degrees) * 3.14159265358979323846 / 360.0;
      if (off > allowed) {
        ADD_FAILURE() << spin.name << " is " << off << " off after " << played << " s";
        // One report is enough; a spin that has drifted would otherwise fail on every later frame
        // as well.
        return;
      }
    }
  }
}

TEST_F(TransformTweenTest, ScaleUniformAndPerAxis) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Tweens::Scale(a, 3, 1).SetEase(Ease::Linear);
  Tweens::Scale(b, Vector3{1, 2, 0}, 1).SetEase(Ease::Linear);
  Run(0.5f);
  ExpectNear(a->localScale(), {2, 2, 2});
  // Halfway from a scale of 1: x stays at 1, y is on its way to 2 and z on its way to 0.
  ExpectNear(b->localScale(), {1, 1.5f, 0.5f});
}

TEST_F(TransformTweenTest, JumpArcsRiseAndFallOnTopOfTheStraightLine) {
  Transform* t = NewTransform();
  // Two arcs of height 2 share the 2 s, so each takes 1 s and covers 4 units of x.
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
    // An axis with no strength must not move at all, hence the exact comparison.
    EXPECT_EQ(d.z, 0.0f);
    largest = std::max(largest, d.Magnitude());
  }
  // Without this a shake that never moved would pass the limits above.
  EXPECT_GT(largest, 0.1f);
  ExpectNear(t->localPosition(), {1, 2, 3}, 1e-5f);

  Transform* r = NewTransform("r");
  // A vibrato of 0 is reported as an error, yet the tween must still end at the starting rotation.
  Tweens::ShakeRotation(r, 0.5f, Vector3{0, 0, 20}, {.vibrato = 0});
  EXPECT_EQ(errors.size(), 1u);
  Run(0.5f);
  EXPECT_NEAR(Quaternion::Angle(r->localRotation(), Quaternion::Identity()), 0, 1e-3f);
}

TEST_F(TransformTweenTest, NullTransformIsAnError) {
  Tween t = Tweens::MoveLocal(nullptr, {}, 1);
  EXPECT_FALSE(t.IsActive());
  // Must stop the test on failure, because the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MoveLocal"), std::string::npos);
}

}  // namespace
