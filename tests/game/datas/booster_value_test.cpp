/*
 * Checks that a boost is its base plus the step times the level, that a plus sign is put only
 * before values above zero, and that both number types can be read from JSON.
 */
#include "game/datas/booster/booster_value.h"

#include <gtest/gtest.h>

#include "engine/assets/field_codec.h"

namespace {

TEST(BoosterValueTest, ValueGrowsWithTheLevelAndIsPrefixedWhenPositive) {
  struct Case {
    int base, step, level, value;
    const char* prefix;
  };
  // The prefix follows the computed value and not the base: -4 with step 2 gives 0 at level 2 and
  // no sign, then 2 at level 3 and a plus.
  const Case cases[] = {
      {0, 0, 0, 0, ""},  {0, 0, 7, 0, ""},  // nothing at any level
      {5, 2, 0, 5, "+"}, {5, 2, 3, 11, "+"}, {-4, 2, 1, -2, ""}, {-4, 2, 2, 0, ""}, {-4, 2, 3, 2, "+"},
  };
  for (const Case& c : cases) {
    IntBooster b;
    b.boostValue = c.base;
    b.levelIncreaseValue = c.step;
    EXPECT_EQ(b.GetBoostValue(c.level), c.value) << c.base << "+" << c.step << "x" << c.level;
    EXPECT_EQ(b.GetDescriptionPrefix(c.level), c.prefix) << c.base << "+" << c.step << "x" << c.level;
  }

  FloatBooster f;
  f.boostValue = 0.5f;
  f.levelIncreaseValue = 0.25f;
  EXPECT_FLOAT_EQ(f.GetBoostValue(2), 1.0f);
  EXPECT_EQ(f.GetDescriptionPrefix(0), "+");
  f.boostValue = -0.5f;
  EXPECT_EQ(f.GetDescriptionPrefix(1), "");
  EXPECT_EQ(f.GetDescriptionPrefix(2), "") << "exactly 0 has no sign";
}

TEST(BoosterValueTest, ReadsFromItsAuthoredFields) {
  FloatBooster f;
  std::string error;
  ASSERT_TRUE(
      engine::RecordFromJson(nlohmann::json{{"boostValue", 1.5}, {"levelIncreaseValue", 0.5}}, f, error))
      << error;
  EXPECT_FLOAT_EQ(f.GetBoostValue(1), 2.0f);
  IntBooster i;
  // The integer type must refuse a fractional value instead of cutting 1.5 down to 1.
  EXPECT_FALSE(engine::RecordFromJson(nlohmann::json{{"boostValue", 1.5}}, i, error));
}

}  // namespace
