/*
 * Checks how tweens turn elapsed time into values and callbacks: loops, delay, time scale, pause,
 * relative and speed-based modes, and frames longer than a pass. A test ties a tween to a local
 * float, moves the clock with Run or a single rt.Frame, then compares the float, the callback
 * results and the handle's state. Settings are chained before the first update, because the start
 * value is read only when the tween starts.
 */
#include <limits>

#include "tween_fixture.h"

using namespace engine;
using tween_test::kStep;
using tween_test::TweenFixture;

namespace {

using TimingTest = TweenFixture;

TEST_F(TimingTest, ReadsItsStartWhenItStartsAndLandsExactlyOnTheEnd) {
  float v = 5;
  float atComplete = -1;
  int completes = 0;
  Tween t = Linear(v, 0.7f, 1).OnComplete([&] {
    ++completes;
    atComplete = v;
  });
  v = 0.1f;  // changed after creation, before the first update: the tween starts from here
  // Halfway from 0.1 to 0.7 is 0.4. Had the start been read at creation, the value would be (5 +
  // 0.7) / 2 = 2.85.
  Run(0.5f);
  EXPECT_NEAR(v, 0.4f, 1e-6f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  Run(0.5f);
  // An exact comparison, since the last update must land on the end value without rounding error.
  // The callback also has to see that value, so it runs after the write.
  EXPECT_EQ(v, 0.7f);
  EXPECT_EQ(atComplete, 0.7f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  Run(1);
  EXPECT_EQ(completes, 1);
}

TEST_F(TimingTest, LoopTypes) {
  // One row per loop mode, checked at time `at`. Yoyo with 2 loops at 1.25 s is a quarter into the
  // way back, so 10 - 2.5 = 7.5. Incremental at 1.5 s adds half a pass to the finished one, so 10
  // + 5 = 15. A count of -1 never ends, and a count of 0 behaves as one pass.
  struct Case {
    LoopType type;
    int loops;
    float at;
    float expected;
    bool active;
    int steps;
  };
  // 0 -> 10 over 1 s, linear.
  const Case cases[] = {
      {LoopType::Restart, 3, 1.25f, 2.5f, true, 1},   {LoopType::Restart, 3, 3.0f, 10, false, 3},
      {LoopType::Yoyo, 2, 1.25f, 7.5f, true, 1},      {LoopType::Yoyo, 2, 2.0f, 0, false, 2},
      {LoopType::Yoyo, 3, 3.0f, 10, false, 3},        {LoopType::Incremental, 3, 1.5f, 15, true, 1},
      {LoopType::Incremental, 3, 3.0f, 30, false, 3}, {LoopType::Yoyo, -1, 10.5f, 5, true, 10},
      {LoopType::Restart, 0, 1.0f, 10, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at "
                                    << c.at);
    float v = 0;
    int steps = 0;
    Tween t = Linear(v, 10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Run(c.at);
    EXPECT_NEAR(v, c.expected, 1e-4f);
    EXPECT_EQ(t.IsActive(), c.active);
    EXPECT_EQ(steps, c.steps);
    if (c.active) {
      EXPECT_EQ(t.CompletedLoops(), c.steps);
    }
    // Rows that are still active would go on writing to `v` and `steps`, which die at the end of
    // this iteration.
    t.Kill();
  }
}

TEST_F(TimingTest, YoyoRunsTheEasingBackInTime) {
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1)
      .SetEase(Ease::InQuad)
      .SetLoops(2, LoopType::Yoyo);
  // InQuad squares the progress: 0.25 * 0.25 = 0.0625.
  Run(0.25f);
  EXPECT_FLOAT_EQ(v, 0.0625f);
  // At 1.75 s in total the way back mirrors progress to 0.25, which gives the same value as on the
  // way out. Easing the return afresh would give 1 - 0.75 * 0.75 = 0.4375.
  Run(1.5f);  // 0.25 s before the end of the way back
  EXPECT_FLOAT_EQ(v, 0.0625f);
}

TEST_F(TimingTest, DelayHoldsTheStartAndTheStartValue) {
  float v = 0;
  bool started = false;
  Tween t = Linear(v, 10, 1).SetDelay(0.5f).OnStart([&] { started = true; });
  Run(0.375f);
  EXPECT_FALSE(started);
  EXPECT_TRUE(t.IsPlaying());
  v = 2;  // still waiting: the start is read later
  // 0.75 s in total is 0.25 s past the delay, so the value is 2 + (10 - 2) * 0.25 = 4. Elapsed
  // leaves the delay out.
  Run(0.375f);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(v, 4);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
}

TEST_F(TimingTest, RealTimeRunsUnderAZeroTimeScaleAndGameTimeWaits) {
  float game = 0, real = 0;
  bool gameCall = false, realCall = false;
  Linear(game, 1, 1);
  Linear(real, 1, 1).SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&] { gameCall = true; });
  Tweens::DelayedCall(
      0.5f, [&] { realCall = true; }, true);
  // The scale is global, so it acts on tweens that already exist. Only the two created with the
  // `true` flag keep moving.
  Time::SetTimeScale(0);
  Run(1);
  EXPECT_EQ(real, 1);
  EXPECT_TRUE(realCall);
  EXPECT_EQ(game, 0);
  EXPECT_FALSE(gameCall);
  Time::SetTimeScale(0.5f);
  // One real second at half scale is 0.5 s of game time, just enough for the delayed call and half
  // the tween.
  Run(1);
  EXPECT_TRUE(gameCall);
  EXPECT_FLOAT_EQ(game, 0.5f);
  Time::SetTimeScale(1);
  Run(0.5f);
  EXPECT_EQ(game, 1);
}

TEST_F(TimingTest, DelayedCallFiresOnceAfterItsTime) {
  int calls = 0;
  Tween d = Tweens::DelayedCall(0.3f, [&] { ++calls; });
  Run(0.25f);
  EXPECT_EQ(calls, 0);
  Run(0.125f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d.IsActive());
  Run(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimingTest, PausePlayAndRestart) {
  float v = 0;
  Tween t = Linear(v, 8, 1).SetDelay(0.25f);
  // 0.25 s goes to the delay and 0.25 s to the tween, so a quarter of 8 is reached.
  Run(0.5f);
  EXPECT_FLOAT_EQ(v, 2);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Run(1);
  EXPECT_FLOAT_EQ(v, 2);
  t.Play();
  Run(0.25f);
  EXPECT_FLOAT_EQ(v, 4);
  // Restart writes the start value at once, without waiting for an update.
  t.Restart();
  EXPECT_FLOAT_EQ(v, 0);  // back to the start value read the first time
  Run(0.25f);             // the delay again
  EXPECT_FLOAT_EQ(v, 0);
  Run(1);
  EXPECT_EQ(v, 8);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TimingTest, RelativeFromAndSpeedBased) {
  float rel = 3, from = 3, speed = 0;
  Linear(rel, 2, 1).SetRelative();
  Linear(from, 10, 1).From();
  Tween s = Linear(speed, 10, 4).SetSpeedBased();  // 4 units per second
  // Relative adds the target to the start, so rel ends at 3 + 2 = 5 and is at 4 halfway. From runs
  // from 10 back to the current 3, so it is at 6.5. Speed-based reads the third argument as a
  // rate: 10 units at 4 per second take 2.5 s.
  Run(0.5f);
  EXPECT_FLOAT_EQ(rel, 4);
  EXPECT_FLOAT_EQ(from, 6.5f);
  EXPECT_FLOAT_EQ(speed, 2);
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Run(2);
  EXPECT_EQ(rel, 5);
  EXPECT_EQ(from, 3);
  EXPECT_EQ(speed, 10);
}

TEST_F(TimingTest, OneLongFrameRunsEveryPassInOrder) {
  float v = 0;
  std::vector<float> atSteps;
  Linear(v, 1, 0.1f).SetLoops(4, LoopType::Incremental).OnStepComplete([&] { atSteps.push_back(v); });
  // Both finished passes must write their own end value before their callback, so the callbacks
  // see 1 and 2, not the frame's final 2.5.
  rt.Frame(0.25f);  // 2.5 passes in one frame
  ASSERT_EQ(atSteps.size(), 2u);
  EXPECT_NEAR(atSteps[0], 1, 1e-5f);
  EXPECT_NEAR(atSteps[1], 2, 1e-5f);
  EXPECT_NEAR(v, 2.5f, 1e-4f);
}

TEST_F(TimingTest, ZeroDurationCompletesOnItsFirstUpdateAndBadSettingsAreLogged) {
  float v = 0;
  bool done = false;
  Linear(v, 4, 0).OnComplete([&] { done = true; });
  Linear(v, 4, -1);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("-1"), std::string::npos);
  rt.Frame(kStep);
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(done);
  // Each bad setter logs one error, taking the count from 1 to 3. The infinite total duration
  // shows that the count of -5 ends up as endless looping.
  Tween t = Linear(v, 1, 1).SetLoops(-5).SetDelay(-2);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(t.Duration(true), std::numeric_limits<float>::infinity());
}

}  // namespace
