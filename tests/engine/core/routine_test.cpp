/*
 * Checks when coroutines started on a component run, wait and stop as the runtime steps. Small
 * routines write into locals of the test through pointers, and each test starts them with
 * StartRoutine, calls Frame a known number of times, then compares the locals. A live Runtime has
 * to come first, because the scene objects are created in it. The step is 1/60 s, so waits in
 * seconds turn into frame counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

using namespace engine;

namespace {

class Host : public Component {};

constexpr float kStep = 1.0f / 60.0f;

// Has no end of its own, so it runs until something stops it. The counter is one for the start
// plus one for each later resume.
Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame();
  }
}

Routine WaitThenMark(float seconds, bool real, bool* done) {
  if (real) {
    co_await WaitRealSeconds(seconds);
  } else {
    co_await WaitSeconds(seconds);
  }
  *done = true;
}

TEST(RoutineTest, RunsAtOnceThenOncePerFrame) {
  Runtime rt;
  Host* h = SceneObject::Create("h")->AddComponent<Host>();
  int n = 0;
  h->StartRoutine(CountFrames(&n));
  EXPECT_EQ(n, 1);
  rt.Frame(kStep);
  rt.Frame(kStep);
  EXPECT_EQ(n, 3);
}

TEST(RoutineTest, GameAndRealTimeWaits) {
  Runtime rt;
  Host* h = SceneObject::Create("h")->AddComponent<Host>();
  bool game = false, real = false;
  h->StartRoutine(WaitThenMark(1.0f, false, &game));
  h->StartRoutine(WaitThenMark(1.0f, true, &real));
  Time::SetTimeScale(0);
  // 61 steps make about 1.017 s, past the one second wait in real time, while a time scale of 0
  // holds the game clock still.
  for (int i = 0; i < 61; ++i) rt.Frame(kStep);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  Time::SetTimeScale(1);
  // 59 steps are about 0.983 s of game time, just short; the next frame completes the second.
  for (int i = 0; i < 59; ++i) rt.Frame(kStep);
  EXPECT_FALSE(game);
  rt.Frame(kStep);
  EXPECT_TRUE(game);
}

TEST(RoutineTest, StopsWithOwnerDeactivationAndDestruction) {
  Runtime rt;
  SceneObject* o = SceneObject::Create("o");
  Host* h = o->AddComponent<Host>();
  int n = 0;
  const RoutineHandle r = h->StartRoutine(CountFrames(&n));
  EXPECT_TRUE(r.IsRunning());
  o->SetActive(false);
  EXPECT_FALSE(r.IsRunning());
  // Activating again does not revive the stopped routine: n keeps the 1 from its start.
  o->SetActive(true);
  rt.Frame(kStep);
  EXPECT_EQ(n, 1);
  // Refused on an inactive object.
  o->SetActive(false);
  EXPECT_FALSE(h->StartRoutine(CountFrames(&n)));
  o->SetActive(true);
  const RoutineHandle r2 = h->StartRoutine(CountFrames(&n));
  SceneObject::Destroy(o);
  rt.Frame(kStep);
  EXPECT_FALSE(r2.IsRunning());
}

Routine Child(std::vector<int>* log) {
  log->push_back(1);
  co_await NextFrame();
  log->push_back(2);
}

Routine Parent(std::vector<int>* log) {
  co_await Child(log);
  log->push_back(3);
  // The log already holds 1, 2 and 3 here, so the condition is true from its first check.
  co_await WaitUntil([log] { return log->size() >= 3; });
  log->push_back(4);
}

TEST(RoutineTest, NestedRoutineAndConditionWaits) {
  Runtime rt;
  Host* h = SceneObject::Create("h")->AddComponent<Host>();
  std::vector<int> log;
  const RoutineHandle r = h->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{1}));
  for (int i = 0; i < 4; ++i) rt.Frame(kStep);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(r.IsRunning());
}

Routine StopSelf(Host* h, int* after) {
  // The routine's own body is running during this call, so it carries on to the co_await and is
  // not resumed from there.
  h->StopAllRoutines();
  co_await NextFrame();
  ++*after;
}

TEST(RoutineTest, StoppingItselfEndsAtItsNextWait) {
  Runtime rt;
  Host* h = SceneObject::Create("h")->AddComponent<Host>();
  int after = 0;
  h->StartRoutine(StopSelf(h, &after));
  rt.Frame(kStep);
  rt.Frame(kStep);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(rt.routines().runningCount(), 0u);
}

}  // namespace

namespace {

engine::Routine WaitOnShared(std::shared_ptr<int> flag, int* seen) {
  // Named on purpose: a capturing lambda temporary inside co_await is miscompiled by GCC 12.
  auto ready = [flag] { return *flag > 0; };
  co_await engine::WaitUntil(ready);
  *seen = *flag;
}

TEST(RoutineTest, ConditionOwningASharedValueReleasesItExactlyOnce) {
  engine::Runtime rt;
  Host* h = engine::SceneObject::Create("h")->AddComponent<Host>();
  auto flag = std::make_shared<int>(0);
  int seen = 0;
  h->StartRoutine(WaitOnShared(flag, &seen));
  rt.Frame(kStep);
  *flag = 5;
  rt.Frame(kStep);
  EXPECT_EQ(seen, 5);
  // One owner is the test's own pointer. A missed release would leave more.
  EXPECT_EQ(flag.use_count(), 1) << "the routine's copies are all gone, and none twice";
}

}  // namespace

namespace {

class StartsInFirstFrame : public engine::Component {
 public:
  int* counter = nullptr;
  void OnFirstFrame() override { StartRoutine(CountFrames(counter)); }
};

TEST(RoutineTest, ARoutineStartedInAFirstFrameHookWaitsForTheNextFrame) {
  engine::Runtime rt;
  int n = 0;
  // The counter is set after AddComponent returns, so the hook must run later, inside Frame, or it
  // would pass on a null pointer.
  engine::SceneObject::Create("s")->AddComponent<StartsInFirstFrame>()->counter = &n;
  rt.Frame(kStep);
  EXPECT_EQ(n, 1) << "runs to its first wait, and not again in the same frame";
  rt.Frame(kStep);
  EXPECT_EQ(n, 2);
}

}  // namespace
