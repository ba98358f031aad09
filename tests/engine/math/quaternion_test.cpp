#include "engine/math/quaternion.h"
#include "engine/math/quaternion_yaw.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::QuaternionArc;

// The arc stands in for SlerpUnclamped inside rotation tweens, so it must give the same bits.
TEST(QuaternionArcTest, MatchesSlerpUnclampedBitForBit) {
  const struct {
    Quaternion a, b;
  } arcs[] = {
      {Quaternion::Identity(), Quaternion::Euler(0, 0, 30)},
      {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-40, 170, 5)},
      {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 10.5f, 0)},  // close: straight and normalised
      {Quaternion::Euler(0, 20, 0), Quaternion{0, -0.17364818f, 0, -0.98480775f}},  // other hemisphere
      {Quaternion::Euler(5, 0, 0), Quaternion::Euler(5, 180, 0)},
  };
  const float ts[] = {0.0f, 1e-4f, 0.25f, 0.5f, 0.7f, 0.999f, 1.0f, -0.3f, 1.25f};
  for (const auto& arc : arcs) {
    const QuaternionArc prepared(arc.a, arc.b);
    for (const float t : ts) {
      SCOPED_TRACE(t);
      EXPECT_EQ(prepared.At(t), Quaternion::SlerpUnclamped(arc.a, arc.b, t));
    }
  }
}

// Headings are read through EulerYaw where only the yaw is used; recorded rides depend on it giving
// EulerAngles' bits, the gimbal-locked pitches and unnormalised inputs included.
TEST(QuaternionEulerTest, YawMatchesEulerAnglesBitForBit) {
  const Quaternion qs[] = {
      Quaternion::Identity(),
      Quaternion::Euler(0, 37.5f, 0),
      Quaternion::Euler(30, 250, 10),
      Quaternion::Euler(-60, -170, 80),
      Quaternion::Euler(90, 40, 0),     // straight down: the turn lands in the yaw
      Quaternion::Euler(-90, 200, 15),  // straight up
      Quaternion::Euler(89.9f, 10, 0),
      Quaternion::Euler(0, 359.99f, 0),  // wraps to 0
      Quaternion{0, 0.3f, 0, 0.4f},      // not normalised
      Quaternion{0, -0.17364818f, 0, -0.98480775f},
  };
  for (const Quaternion& q : qs) {
    SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
    EXPECT_EQ(engine::EulerYaw(q), q.EulerAngles().y);
  }
  // And the angles themselves, so a fault shared by both reads shows.
  EXPECT_NEAR(Quaternion::Euler(30, 250, 10).EulerAngles().y, 250, 1e-3f);
  EXPECT_NEAR(Quaternion::Euler(90, 40, 0).EulerAngles().y, 40, 1e-2f);
  EXPECT_NEAR(engine::EulerYaw(Quaternion{0, 0.3f, 0, 0.4f}), 73.739795f, 1e-3f);
}

}  // namespace
