/*
 * Checks the built-in easing curves, which turn progress from 0 to 1 into an eased value, and a
 * custom curve made of keys. Two tests walk the enum by number, so they rely on its values running
 * without gaps from Linear at 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

using engine::Ease;
using engine::EaseEvaluate;

namespace {

// Ends the loops below; a curve added after this one would go untested until the constant is
// moved.
constexpr Ease kLast = Ease::InOutBounce;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (int i = 0; i <= static_cast<int>(kLast); ++i) {
    const auto e = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    // Compared exactly, without tolerance, and progress outside 0 to 1 gives the nearer end's
    // value.
    EXPECT_EQ(EaseEvaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseEvaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(EaseEvaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseEvaluate(e, 3.0f), 1.0f);
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  // For example, InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, InAndOutMirrorEachOtherAndInOutIsSymmetric) {
  // Each family is In, Out, InOut in that order after Linear.
  for (int family = 1; family + 2 <= static_cast<int>(kLast); family += 3) {
    // Family 1 is values 1, 2 and 3, family 4 is 4, 5 and 6; a curve inserted out of this order
    // would break the pairing.
    const auto in = static_cast<Ease>(family);
    const auto out = static_cast<Ease>(family + 1);
    const auto inOut = static_cast<Ease>(family + 2);
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      SCOPED_TRACE(testing::Message() << "family " << family << " t " << t);
      EXPECT_NEAR(EaseEvaluate(in, t), 1.0f - EaseEvaluate(out, 1.0f - t), 1e-5f);
      EXPECT_NEAR(EaseEvaluate(inOut, t), 1.0f - EaseEvaluate(inOut, 1.0f - t), 1e-5f);
    }
  }
}

// Only the progress is limited, not the result, so these curves may leave the range between their
// ends.
TEST(EaseTest, OvershootingCurvesAreNotClamped) {
  EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(EaseEvaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(EaseTest, CustomCurveFollowsItsKeys) {
  // A rise to 1 at half time that stays there; keys given out of order.
  const engine::EaseCurve curve({{1, 1, 0, 0}, {0, 0, 2, 2}, {0.5f, 1, 0, 0}});
  // The key at time 0 was given second, so the constructor must have sorted the keys.
  EXPECT_EQ(curve.keys().front().time, 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1.0f);
  // Halfway between the keys: 0.5 from the values plus 0.5 * 2 / 8 = 0.125 from the slope.
  EXPECT_NEAR(curve.Evaluate(0.25f), 0.625f, 1e-5f);  // Hermite with the start slope of 2
  EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(engine::EaseCurve::Linear().Evaluate(0.3f), 0.3f);
}

}  // namespace
