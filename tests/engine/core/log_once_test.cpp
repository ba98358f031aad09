/*
 * Checks that a LogOnce writes one line for each key and keeps its memory per instance, counting
 * the written lines through a log capture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/store/log_capture.h"

using engine::LogLevel;
using engine::LogOnce;

namespace {

class LogOnceTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { engine::Log::SetStderr(true); }
  testing_support::LogCapture logs;
};

TEST_F(LogOnceTest, EachKeyIsWrittenOnceAndItsLineBuiltOnlyThen) {
  LogOnce told;
  int built = 0;
  // Passed as a callable, so the counter shows that a refused call doesn't build its text.
  auto line = [&built] {
    ++built;
    return std::string("camera clip planes 5 .. 1");
  };
  EXPECT_TRUE(told.Error("clip", line));
  EXPECT_FALSE(told.Error("clip", line));
  // The key alone decides: one told as an error is refused as a warning too.
  EXPECT_FALSE(told.Warning("clip", "the same fault at another level"));
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(told.Told("clip"));
  EXPECT_FALSE(told.Told("fog"));

  // Another key is another complaint, at its own level.
  EXPECT_TRUE(told.Warning("fog", "fog range"));
  EXPECT_FALSE(told.Warning("fog", "fog range"));
  EXPECT_EQ(logs.Count(LogLevel::Error, {"camera clip planes"}), 1);
  EXPECT_EQ(logs.Count(LogLevel::Warning, {"fog range"}), 1);
  EXPECT_FALSE(logs.HasError({"fog range"}));
  EXPECT_EQ(logs.Count(LogLevel::Info, {"another level"}), 0);

  // Owners remember apart: a second one tells its own.
  LogOnce other;
  EXPECT_TRUE(other.Error("clip", line));
  // Both owners' lines land in the same capture, hence 2.
  EXPECT_EQ(logs.Count(LogLevel::Error, {"camera clip planes"}), 2);
}

}  // namespace
