/*
 * Checks time gates that answer whether a call may pass now: a plain one that stays open, one with
 * a fixed delay and one that draws its delay between two bounds. Tests step game time with
 * Runtime::Frame and compare when calls pass. The JSON tests cover round trips, partial records
 * and rejected ones.
 */
#include "kodo/common/caller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "kodo/common/delay_caller.h"
#include "kodo/common/random_delay_caller.h"

namespace {

using KodoExtension::Caller;
using KodoExtension::DelayCaller;
using KodoExtension::RandomDelayCaller;

constexpr float kStep = 0.25f;  // exact in binary, so game time lands on the gate boundaries

// One Call() per frame, starting before the first frame: "1" where it passed.
std::string PassPattern(engine::Runtime& rt, Caller& caller, int frames) {
  std::string pattern;
  for (int i = 0; i < frames; ++i) {
    // The call comes before the frame, so the character at index i belongs to game time i * 0.25
    // s.
    pattern += caller.Call() ? '1' : '0';
    rt.Frame(kStep);
  }
  return pattern;
}

TEST(Caller, PlainCallerStaysOpenOnceNextTimeHasPassed) {
  engine::Runtime rt;
  Caller caller;
  caller.SetNextTime(0.5f);
  EXPECT_FLOAT_EQ(caller.GetTimeLeft(), 0.5f);
  // t = 0, 0.25, 0.5 closed (strictly after nextTime), then open for good.
  EXPECT_EQ(PassPattern(rt, caller, 6), "000111");
  EXPECT_TRUE(caller.CanCall());
  // The time left is not clamped at zero: after six frames it is 0.5 - 1.5 = -1.0.
  EXPECT_LT(caller.GetTimeLeft(), 0.0f);
}

struct GateCase {
  const char* name;
  // A factory, so that each gate is built inside the test body once the runtime exists.
  std::function<std::unique_ptr<Caller>()> make;
  std::string pattern;  // over 10 frames of 0.25 s
};

class IntervalGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(IntervalGate, PassesAtMostOncePerInterval) {
  engine::Runtime rt;
  std::unique_ptr<Caller> caller = GetParam().make();
  // With a delay of 0.5 the gate passes at 0.25 and moves nextTime to 0.75. It is closed at 0.5
  // and 0.75, passes at 1.0 and again at 1.75. Because a call must come strictly after nextTime,
  // passes are three frames apart here, not two.
  EXPECT_EQ(PassPattern(rt, *caller, 10), GetParam().pattern);
}

// Fresh gates (nextTime 0) are closed at t = 0 and open at the first frame; a passing call at t pushes
// nextTime to t + delay, and the gate opens strictly after it.
INSTANTIATE_TEST_SUITE_P(
    Gates, IntervalGate,
    ::testing::Values(GateCase{"Delay05", [] { return std::make_unique<DelayCaller>(0.5f); }, "0100100100"},
                      GateCase{"RandomEqualBounds05",
                               [] { return std::make_unique<RandomDelayCaller>(0.5f, 0.5f); }, "0100100100"},
                      GateCase{"Delay0", [] { return std::make_unique<DelayCaller>(0.0f); }, "0111111111"},
                      GateCase{"Delay1", [] { return std::make_unique<DelayCaller>(1.0f); }, "0100001000"}),
    [](const ::testing::TestParamInfo<GateCase>& param) { return std::string(param.param.name); });

TEST(DelayCaller, SecondCallInTheSameFrameFails) {
  engine::Runtime rt;
  DelayCaller caller(2.0f);
  rt.Frame(kStep);
  // CanCall must not use up the gate, or the Call right after it would fail.
  EXPECT_TRUE(caller.CanCall());
  EXPECT_TRUE(caller.Call());
  EXPECT_FALSE(caller.Call());
  EXPECT_FALSE(caller.CanCall());
  EXPECT_FLOAT_EQ(caller.nextTime(), 2.25f);
  EXPECT_FLOAT_EQ(caller.GetTimeLeft(), 2.0f);
}

TEST(DelayCaller, ReadsGameTimeNotRealTime) {
  engine::Runtime rt;
  DelayCaller caller(0.5f);
  rt.Frame(kStep);
  ASSERT_TRUE(caller.Call());  // next at 0.75
  engine::Time::SetTimeScale(0.0f);
  // Eight frames are two seconds unscaled, but with a time scale of 0 game time stays at 0.25.
  for (int i = 0; i < 8; ++i) rt.Frame(kStep);
  EXPECT_FALSE(caller.Call()) << "paused game time must hold the gate";
  engine::Time::SetTimeScale(1.0f);
  // These two frames bring game time to exactly 0.75, the stored nextTime, where the gate is still
  // closed.
  rt.Frame(kStep);
  rt.Frame(kStep);
  EXPECT_FALSE(caller.Call()) << "game time 0.75 is not past 0.75";
  rt.Frame(kStep);
  EXPECT_TRUE(caller.Call());
}

TEST(DelayCaller, ResetNextTimeAndSettersRestartTheInterval) {
  engine::Runtime rt;
  DelayCaller caller(0.5f);
  rt.Frame(kStep);
  caller.SetTimeDelay(1.0f);
  caller.ResetNextTime();
  // Game time 0.25 plus the new delay of 1.0, so the reset counts from now and not from the old
  // nextTime.
  EXPECT_FLOAT_EQ(caller.nextTime(), 1.25f);
  // SetDelayTime and SetTimeDelay both set the same delay.
  caller.SetDelayTime(0.25f);
  EXPECT_FLOAT_EQ(caller.timeDelay(), 0.25f);
  caller.ResetNextTime();
  EXPECT_FLOAT_EQ(caller.GetTimeLeft(), 0.25f);
}

TEST(RandomDelayCaller, DrawsEachIntervalWithinTheBounds) {
  engine::Runtime rt;
  engine::Random::InitState(7);
  RandomDelayCaller caller(1.0f, 2.0f);
  caller.SetTime(0.5f, 1.5f);
  EXPECT_FLOAT_EQ(caller.TimeDelayMin(), 0.5f);
  EXPECT_FLOAT_EQ(caller.TimeDelayMax(), 1.5f);
  std::vector<float> intervals;
  for (int i = 0; i < 50; ++i) {
    // No frame runs in this loop, so game time stands still and the time left equals the delay
    // just drawn.
    caller.ResetNextTime();
    intervals.push_back(caller.GetTimeLeft());
  }
  float lo = intervals[0], hi = intervals[0];
  for (float v : intervals) {
    EXPECT_GE(v, 0.5f);
    EXPECT_LE(v, 1.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GT(hi - lo, 0.5f) << "intervals should spread over the range";
}

TEST(CallerJson, RoundTripsAuthoredFields) {
  DelayCaller delay(1.5f);
  delay.SetNextTime(4.0f);
  const nlohmann::json delayJson = delay;
  // 4.0 and 1.5 are exact in binary, so comparing floats through JSON is reliable. Comparing whole
  // objects also shows that no further key is written.
  EXPECT_EQ(delayJson, (nlohmann::json{{"nextTime", 4.0f}, {"timeDelay", 1.5f}}));
  EXPECT_FLOAT_EQ(delayJson.get<DelayCaller>().timeDelay(), 1.5f);
  EXPECT_FLOAT_EQ(delayJson.get<DelayCaller>().nextTime(), 4.0f);

  const auto random = nlohmann::json{{"timeDelayMin", 2}, {"timeDelayMax", 3.5}}.get<RandomDelayCaller>();
  EXPECT_FLOAT_EQ(random.TimeDelayMin(), 2.0f);
  EXPECT_FLOAT_EQ(random.TimeDelayMax(), 3.5f);
  EXPECT_FLOAT_EQ(random.nextTime(), 0.0f);  // absent: default kept
  const nlohmann::json randomJson = random;
  EXPECT_EQ(randomJson.at("timeDelayMax"), 3.5f);

  // Absent fields keep what the record already had.
  DelayCaller partial(9.0f);
  // get_to fills an existing object, unlike get, which starts from a new one.
  nlohmann::json{{"nextTime", 1}}.get_to(partial);
  EXPECT_FLOAT_EQ(partial.timeDelay(), 9.0f);
  EXPECT_FLOAT_EQ(partial.nextTime(), 1.0f);
}

TEST(CallerJson, RejectsBadRecordsWithTheirValues) {
  const struct {
    const char* text;
    bool random;
    // Text that the exception message must contain. For a minimum of 3 above a maximum of 1 it is
    // the offending value, printed as 3.0.
    const char* mentions;
  } cases[] = {
      {R"({"timeDelay": -1})", false, "timeDelay"},
      {R"({"timeDelay": "soon"})", false, "string"},
      {R"([1, 2])", false, "object"},
      {R"({"timeDelayMin": 3, "timeDelayMax": 1})", true, "3.0"},
      {R"({"timeDelayMin": -2})", true, "timeDelayMin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Parsed outside the try block, so a typo in the case text cannot pass for the expected
    // rejection.
    const nlohmann::json json = nlohmann::json::parse(c.text);
    try {
      if (c.random) {
        (void)json.get<RandomDelayCaller>();
      } else {
        (void)json.get<DelayCaller>();
      }
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const nlohmann::json::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
