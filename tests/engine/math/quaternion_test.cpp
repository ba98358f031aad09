#include "engine/math/quaternion.h"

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

}  // namespace
