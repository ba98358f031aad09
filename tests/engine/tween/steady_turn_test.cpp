#include "engine/tween/detail/steady_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using engine::detail::SteadyTurn;

// Every value against cos and sin in double over a long run, whatever the progress does from frame to
// frame: the error may be a few float roundings (more where the angle itself is large, as for cos and
// sin in float), never one that builds up.
TEST(SteadyTurnTest, StaysOnTheClosedFormOverALongRun) {
  constexpr int kValues = 100000;
  const struct {
    const char* name;
    float half;  // radians of half-angle per unit of progress
    std::function<float(int)> k;
  } cases[] = {
      {"even steps", 0.0314159f, [](int i) { return static_cast<float>(i) / 96.0f; }},
      {"a restarting pass", 3.14159265f, [](int i) { return static_cast<float>(i % 96) / 96.0f; }},
      {"a long frame every 50", -0.5f,
       [](int i) { return static_cast<float>(i) * 2e-4f + static_cast<float>(i / 50) * 0.02f; }},
      {"eased", 1.5707963f,
       [](int i) {
         const float u = static_cast<float>(i % 500) / 500.0f;
         return u * u;
       }},
      {"backwards", 0.7853982f, [](int i) { return 20.0f - static_cast<float>(i) * 2e-4f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SteadyTurn turn;
    turn.Reset(c.half);
    double worst = 0;  // in units of the allowed error
    for (int i = 0; i < kValues; ++i) {
      const float k = c.k(i);
      float cs, sn;
      turn.At(k, &cs, &sn);
      const double a = static_cast<double>(c.half) * static_cast<double>(k);
      const double allowed = 2e-6 + 1.2e-7 * std::fabs(a);
      worst = std::max({worst, std::fabs(cs - std::cos(a)) / allowed, std::fabs(sn - std::sin(a)) / allowed});
    }
    EXPECT_LT(worst, 1.0);
  }
}

}  // namespace
