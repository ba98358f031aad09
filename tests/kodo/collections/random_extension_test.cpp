/*
 * Measures how often the random bool is true for ratios inside and outside 0 to 1.
 */
#include "kodo/collections/random_extension.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using KodoExtension::RandomExtension;

double TrueShare(float ratio, int draws) {
  int hits = 0;
  for (int i = 0; i < draws; ++i) hits += RandomExtension::Bool(ratio) ? 1 : 0;
  return static_cast<double>(hits) / draws;
}

TEST(RandomExtension, BoolFollowsTheClampedRatio) {
  engine::Random::InitState(21);
  // Ratios of 0 or less allow no hit at all, while 1 or more leaves room for about 10 misses in
  // 10000 draws.
  const struct {
    float ratio;
    double share;
    double tolerance;
  } cases[] = {{0.0f, 0.0, 0.0},   {-1.0f, 0.0, 0.0}, {1.0f, 1.0, 0.001},
               {5.0f, 1.0, 0.001}, {0.3f, 0.3, 0.02}, {0.75f, 0.75, 0.02}};
  for (const auto& c : cases) EXPECT_NEAR(TrueShare(c.ratio, 10000), c.share, c.tolerance) << c.ratio;
}

}  // namespace
