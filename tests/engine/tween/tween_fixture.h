#pragma once
// A runtime that steps in exact binary fractions of a second, so tween values can be compared exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace tween_test {

inline constexpr float kStep = 0.125f;

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() {
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~TweenFixture() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
  }

  /// Frames of `step` real seconds covering `seconds`.
  void Run(float seconds, float step = kStep) {
    const int frames = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < frames; ++i) rt.Frame(step);
  }

  engine::Transform* NewTransform(const char* name = "box") {
    return &engine::SceneObject::Create(name)->transform();
  }

  /// A float tween of `value` from its value at the start to `end`, linear.
  engine::Tween Linear(float& value, float end, float duration) {
    return engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(engine::Ease::Linear);
  }

  engine::Runtime rt;
  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace tween_test
