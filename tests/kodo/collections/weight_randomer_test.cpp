/*
 * Checks weighted random drawing by comparing measured frequencies with expected shares, and
 * covers entries of zero weight and a randomer without entries.
 */
#include "kodo/collections/weight_randomer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "log_capture.h"

namespace {

using KodoExtension::WeightRandomer;

struct DistributionCase {
  std::vector<int> weights;
  // Expected fraction of draws for the weight at the same index, so both vectors need the same
  // length.
  std::vector<double> shares;
};

class WeightRandomerDistribution : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(WeightRandomerDistribution, DrawsEachEntryByItsWeight) {
  const DistributionCase& c = GetParam();
  engine::Random::InitState(1234);
  WeightRandomer<int> randomer;
  // Each item is its own index, so a drawn item can be used directly to count hits.
  for (std::size_t i = 0; i < c.weights.size(); ++i) randomer.AddItem(static_cast<int>(i), c.weights[i]);
  constexpr int kDraws = 40000;
  std::vector<int> counts(c.weights.size(), 0);
  for (int i = 0; i < kDraws; ++i) ++counts.at(static_cast<std::size_t>(randomer.GetRandomItem()));
  for (std::size_t i = 0; i < counts.size(); ++i) {
    // The standard deviation of a share over 40000 draws is at most 0.0025, so 0.015 is a wide
    // margin.
    EXPECT_NEAR(static_cast<double>(counts[i]) / kDraws, c.shares[i], 0.015) << "entry " << i;
  }
}

// Negative weights count as zero: -2, 2, 0, 6 total 8 and give 0, 2/8, 0 and 6/8. When the weights
// are all zero, the entries share the draws equally.
INSTANTIATE_TEST_SUITE_P(
    Weights, WeightRandomerDistribution,
    ::testing::Values(DistributionCase{{0, 0}, {0.5, 0.5}}, DistributionCase{{1, 1}, {0.5, 0.5}},
                      DistributionCase{{0, 4}, {0.0, 1.0}}, DistributionCase{{3, 5}, {3.0 / 8, 5.0 / 8}},
                      DistributionCase{{-2, 2, 0, 6}, {0.0, 0.25, 0.0, 0.75}}, DistributionCase{{7}, {1.0}}),
    [](const ::testing::TestParamInfo<DistributionCase>& p) {
      std::string name = "Weights";
      // GoogleTest names may not contain a minus sign, so -2 is written as "minus2".
      for (int w : p.param.weights) name += "_" + std::string(w < 0 ? "minus" : "") + std::to_string(w < 0 ? -w : w);
      return name;
    });

TEST(WeightRandomer, ZeroWeightIsNeverDrawnWhenAnotherCounts) {
  engine::Random::InitState(9);
  WeightRandomer<const char*> randomer;
  randomer.AddItem("never", 0);
  randomer.AddItem("always", 4);
  for (int i = 0; i < 500; ++i) ASSERT_STREQ(randomer.GetRandomItem(), "always");
  EXPECT_EQ(randomer.items().size(), 2u);
  EXPECT_EQ(randomer.items()[1].Weight, 4);
}

TEST(WeightRandomer, NoEntriesGiveTheDefaultAndAnError) {
  kodotest::ErrorCapture log;
  WeightRandomer<int*> randomer;
  EXPECT_EQ(randomer.GetRandomItem(), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("no entries"), std::string::npos);
}

}  // namespace
