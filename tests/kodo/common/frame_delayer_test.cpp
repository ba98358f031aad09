/*
 * Checks a counter that answers true once after a set number of false answers, and its JSON form.
 */
#include "kodo/common/frame_delayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using KodoExtension::FrameDelayer;

TEST(FrameDelayer, AnswersTrueOncePerDelayPlusOneChecks) {
  // A delay of 3 gives three false answers and then a true one that restarts the count, so checks
  // 4 and 8 are true. A negative delay acts like 0.
  const struct {
    int delay;
    const char* pattern;
  } cases[] = {{0, "11111"}, {1, "010101"}, {3, "000100010"}, {-2, "1111"}};
  for (const auto& c : cases) {
    FrameDelayer delayer(c.delay);
    std::string pattern;
    for (std::size_t i = 0; c.pattern[i]; ++i) pattern += delayer.Check() ? '1' : '0';
    EXPECT_EQ(pattern, c.pattern) << "delay " << c.delay;
  }
}

TEST(FrameDelayer, ReadsDelayAndCountFromJson) {
  auto delayer = nlohmann::json{{"delayNumber", 2}, {"count", 2}}.get<FrameDelayer>();
  EXPECT_TRUE(delayer.Check());  // count already at the delay
  EXPECT_EQ(delayer.count(), 0);
  EXPECT_EQ(nlohmann::json(delayer), (nlohmann::json{{"delayNumber", 2}, {"count", 0}}));
  EXPECT_THROW((void)nlohmann::json(7).get<FrameDelayer>(), nlohmann::json::exception);
}

}  // namespace
