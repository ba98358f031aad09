/*
 * Covers how tweens end or start over: by a kill, by completing, with their target, with their
 * runtime, and from inside their own callbacks. The tests hold Tween handles and ask them IsActive
 * afterwards, since a handle may outlive the tween it names and must then be harmless. Counters
 * raised in callbacks show whether an ending was reported, and a further Run after a kill shows
 * that values no longer move. Tweens update in the order they were made, which the callback test
 * relies on.
 */
#include "tween_fixture.h"

using namespace engine;
using tween_test::kStep;
using tween_test::TweenFixture;

namespace {

// An empty component, so that a tween can be tied to a component rather than to a transform.
class Marker : public Component {};

using LifetimeTest = TweenFixture;

TEST_F(LifetimeTest, DestroyedTargetDropsTheTweenWithoutCallbacks) {
  Transform* box = NewTransform();
  float v = 0;
  int updates = 0;
  bool completed = false;
  Tween move =
      Tweens::MoveLocal(box, {8, 0, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { completed = true; });
  Marker* owner = SceneObject::Create("owner")->AddComponent<Marker>();
  Tween value = Linear(v, 1, 1).SetTarget(owner).OnComplete([&] { completed = true; });
  rt.Frame(kStep);
  EXPECT_EQ(updates, 1);
  // Destruction waits for the end of the frame, so the next frame still updates the tween, which
  // is why updates ends at 2 and not 1.
  SceneObject::Destroy(&box->sceneObject());
  SceneObject::Destroy(owner);
  rt.Frame(kStep);  // destruction happens at the end of this frame
  const float last = v;
  Run(2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(v, last);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  move.Complete();  // harmless on a dead handle
  move.Kill(true);
  EXPECT_FALSE(completed);
}

TEST_F(LifetimeTest, KillWithAndWithoutCompleting) {
  float a = 0, b = 0;
  int aDone = 0, bDone = 0;
  Tween ta = Linear(a, 8, 1).OnComplete([&] { ++aDone; });
  Tween tb = Linear(b, 8, 1).OnComplete([&] { ++bDone; });
  Run(0.25f);
  // A plain kill leaves the value where it is, 8 * 0.25 = 2; with true it jumps to the end value
  // and reports completion.
  ta.Kill();
  tb.Kill(true);
  EXPECT_FLOAT_EQ(a, 2);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  Run(1);
  EXPECT_FLOAT_EQ(a, 2);
  EXPECT_EQ(bDone, 1);
}

TEST_F(LifetimeTest, CompleteOnAnEndlessLoopEndsTheRunningPass) {
  float v = 0;
  int done = 0;
  Tween t = Linear(v, 10, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
  Run(1.25f);  // on the way back
  // There is no last pass to jump to, so the running one is finished. The second yoyo pass goes
  // from 10 back to 0, hence v is 0.
  t.Complete();
  EXPECT_EQ(v, 0);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(LifetimeTest, KillByIdTargetAndAll) {
  Transform* box = NewTransform();
  float v[4] = {};
  int completed = 0;
  Linear(v[0], 1, 1).SetId("ColoringAnim7");
  // The number 7 and the text ending in 7 are separate ids; killing by one must leave the other
  // running.
  Linear(v[1], 1, 1).SetId(std::int64_t{7}).OnComplete([&] { ++completed; });
  Tweens::Scale(box, 2, 1);
  Linear(v[2], 1, 1);
  EXPECT_TRUE(Tweens::IsTweening("ColoringAnim7"));
  EXPECT_EQ(Tweens::KillById("ColoringAnim7"), 1);
  EXPECT_FALSE(Tweens::IsTweening("ColoringAnim7"));
  EXPECT_TRUE(Tweens::IsTweening(std::int64_t{7}));
  EXPECT_EQ(Tweens::KillById(std::int64_t{7}, true), 1);
  // No frame has run yet, so completing must also work on a tween that never took a step.
  EXPECT_EQ(v[1], 1);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(Tweens::IsTweeningTarget(box));
  EXPECT_EQ(Tweens::KillByTarget(box), 1);
  EXPECT_FALSE(Tweens::IsTweeningTarget(box));
  // Only the tween of v[2] is left by now, hence the count of 1.
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(TweenManager::Of(rt).ActiveCount(), 0);
  Run(1);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[2], 0);
  tween_test::ExpectNear(box->localScale(), Vector3::One());
}

TEST_F(LifetimeTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  float a = 0, b = 0, c = 0, d = 0;
  int aDone = 0, bUpdates = 0, cDone = 0;
  // Declared ahead of the callbacks, which hold them by reference and see the handles assigned
  // later.
  Tween tb;
  Tween tc;
  // a kills b (later in the list) on its first update, and itself on completion; its completion
  // starts c, which only moves from the next update on.
  Tween ta = Linear(a, 1, 0.25f).OnUpdate([&] { tb.Kill(); }).OnComplete([&] {
    ++aDone;
    // Killing a during its own completion must not make it complete twice, and c is made after
    // this call, so it survives.
    Tweens::KillAll();  // includes a itself
    tc = Linear(c, 1, 0.25f).OnComplete([&] { ++cDone; });
  });
  tb = Linear(b, 1, 1).OnUpdate([&] { ++bUpdates; });
  // d restarts itself once from its completion callback.
  int dRuns = 0;
  Tween td = Linear(d, 1, 0.25f);
  td.OnComplete([&] {
    if (++dRuns == 1) td.Restart();
  });
  rt.Frame(kStep);
  EXPECT_EQ(bUpdates, 0);
  EXPECT_EQ(b, 0);
  rt.Frame(kStep);  // a completes: KillAll takes d too
  EXPECT_EQ(aDone, 1);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(td.IsActive());
  // d was due to complete in this very frame, but a comes first in the list and killed it, so its
  // callback never ran.
  EXPECT_EQ(dRuns, 0);
  EXPECT_TRUE(tc.IsActive());
  EXPECT_EQ(c, 0);
  Run(0.25f);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(cDone, 1);
  EXPECT_EQ(aDone, 1);
}

TEST_F(LifetimeTest, RestartFromTheCompletionCallbackRunsItAgain) {
  float v = 0;
  int runs = 0;
  Tween t = Linear(v, 1, 0.25f);
  t.OnComplete([&] {
    if (++runs < 3) t.Restart();
  });
  Run(0.25f);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(t.IsActive());
  Run(0.125f);
  // Halfway through the second run, which again started from 0 and not from the end value.
  EXPECT_FLOAT_EQ(v, 0.5f);
  Run(0.5f);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(LifetimeTest, AStepCallbackKillingItsTweenStopsTheLoops) {
  float v = 0;
  int steps = 0;
  Tween t = Linear(v, 1, 0.1f).SetLoops(10);
  t.OnStepComplete([&] {
    if (++steps == 2) t.Kill();
  });
  rt.Frame(0.25f);  // would cross two passes and start a third
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(t.IsActive());
  // v stays at the end of the second pass; going on would have left it at 0.5, halfway through the
  // third.
  EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(LifetimeTest, HandlesOutliveTheirRuntimeAndANewRuntimeStartsClean) {
  Tween old;
  {
    Runtime inner;
    float v = 0;
    // The fixture's runtime is alive too; the count of 1 below shows that new tweens go to the
    // inner one.
    old = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 10);
    inner.Frame(kStep);
    EXPECT_TRUE(old.IsActive());
    EXPECT_EQ(TweenManager::Of(inner).ActiveCount(), 1);
  }
  EXPECT_FALSE(old.IsActive());
  // v has gone out of scope with the block, so completing through the dead handle must not reach
  // the setter.
  old.Kill(true);
  old.SetEase(Ease::InQuad).OnComplete([] {});
  Runtime next;
  EXPECT_EQ(TweenManager::Of(next).ActiveCount(), 0);
  EXPECT_FALSE(old.IsActive());
}

// A plain TEST, because the fixture would bring a runtime of its own; the log is therefore
// redirected by hand.
TEST(TweenNoRuntimeTest, CreatingWithoutARuntimeGivesADeadHandle) {
  ASSERT_EQ(Runtime::Current(), nullptr);
  Log::SetStderr(false);
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  float v = 0;
  Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1);
  // Removed before the checks, since a failing ASSERT returns early and would leave the sink
  // holding a reference to lines.
  Log::RemoveSink(sink);
  Log::SetStderr(true);
  EXPECT_FALSE(t.IsActive());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no runtime"), std::string::npos);
  EXPECT_EQ(Tweens::KillAll(), 0);
}

}  // namespace
