#pragma once
// A runtime stepped in exact binary fractions of a second, with helpers to build animated objects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace anim_test {

inline constexpr float kStep = 1.0f / 64.0f;

class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture() { engine::Log::SetStderr(false); }
  ~AnimFixture() override { engine::Log::SetStderr(true); }

  /// Frames of kStep real seconds covering `seconds`.
  void Run(double seconds) {
    const long frames = std::lround(seconds / kStep);
    for (long i = 0; i < frames; ++i) rt.Frame(kStep);
  }

  engine::Runtime rt;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

inline void ExpectRotation(engine::Quaternion a, engine::Quaternion b, float degrees = 0.5f) {
  EXPECT_LT(engine::Quaternion::Angle(a, b), degrees);
}

}  // namespace anim_test
