/*
 * Plays sequences on a hand-stepped runtime and compares the values of their children with the
 * timeline they were given. Sequences are filled before their first frame, because a started one
 * takes nothing more. Children made by Linear read and write local floats through references, and
 * their callbacks log into other locals, so one set of locals shows both value and order. Run
 * advances by kStep, 1/8 s, which a float holds exactly, so a run can stop exactly where a child
 * ends.
 */
#include "tween_fixture.h"

using namespace engine;
using tween_test::kStep;
using tween_test::TweenFixture;

namespace {

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, TimelineOfAppendJoinInsertIntervalsAndCallbacks) {
  float x = 0, y = 0, z = 0, w = 0;
  double callbackAt = -1, innerDoneAt = -1, doneAt = -1;
  std::vector<std::string> order;
  Sequence inner = Tweens::NewSequence();
  inner.Append(Linear(w, 1, 0.25f)).AppendCallback([&] { innerDoneAt = Time::time(); });

  Sequence seq = Tweens::NewSequence();
  // Before the last call x runs from 0 to 1 s, y from 0 to 0.5, z from 0.25 to 0.5, the callback
  // sits at 1.5 after the wait, x runs again from 1.5 to 2.5, and inner from 2.5 to 2.75.
  // PrependInterval shifts all of that by 0.5, which gives 3.25 in total.
  seq.Append(Linear(x, 1, 1).OnComplete([&] { order.push_back("x1"); }))
      .Join(Linear(y, 2, 0.5f).OnComplete([&] { order.push_back("y"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] {
        callbackAt = Time::time();
        order.push_back("callback");
      })
      .Append(Linear(x, 5, 1).OnComplete([&] { order.push_back("x2"); }))
      .Insert(0.25f, Linear(z, 1, 0.25f))
      .Append(inner)
      .PrependInterval(0.5f);
  seq.OnComplete([&] { doneAt = Time::time(); });
  EXPECT_FLOAT_EQ(seq.Duration(), 3.25f);

  Run(0.5f);  // the prepended wait
  EXPECT_EQ(x, 0);
  Run(0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_EQ(z, 0);
  Run(0.25f);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 1);
  Run(1);
  EXPECT_EQ(x, 1);
  EXPECT_DOUBLE_EQ(callbackAt, 2.0);
  Run(0.5f);
  EXPECT_FLOAT_EQ(x, 3);  // the second x tween read its start when it began, at 1
  Run(0.5f);
  EXPECT_EQ(x, 5);
  // At 3 s x is done, but inner still has its 0.25 s to play, so the sequence must not complete
  // yet.
  EXPECT_EQ(doneAt, -1);
  Run(0.25f);
  EXPECT_EQ(w, 1);
  EXPECT_DOUBLE_EQ(innerDoneAt, 3.25);
  EXPECT_DOUBLE_EQ(doneAt, 3.25);
  EXPECT_EQ(order, (std::vector<std::string>{"y", "x1", "callback", "x2"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindToTheFirstStartValue) {
  // Out and back, repeated: every pass starts again from 0, with each child keeping the start it
  // read the first time.
  float v = 0;
  int callbacks = 0, steps = 0;
  Sequence seq = Tweens::NewSequence();
  // A pass lasts 1 s, 0 to 10 and then 10 to 20. The callback sits at its very end, so it must be
  // called once a pass, as often as OnStepComplete.
  seq.Append(Linear(v, 10, 0.5f)).Append(Linear(v, 20, 0.5f)).AppendCallback([&] { ++callbacks; });
  seq.SetLoops(-1).OnStepComplete([&] { ++steps; });
  Run(0.75f);
  EXPECT_FLOAT_EQ(v, 15);
  Run(0.5f);  // 0.25 into the second pass
  EXPECT_FLOAT_EQ(v, 5);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(steps, 1);
  Run(2);
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoRunsTheTimelineBack) {
  float v = 0;
  Sequence seq = Tweens::NewSequence();
  // The second and fourth passes run backwards: 1.25 s in, the playhead is back at 0.75 of the
  // timeline, where v is 15. An even number of passes ends on the start value, 0.
  seq.Append(Linear(v, 10, 0.5f)).Append(Linear(v, 20, 0.5f)).SetLoops(4, LoopType::Yoyo);
  Run(1.25f);
  EXPECT_FLOAT_EQ(v, 15);
  Run(0.5f);
  EXPECT_FLOAT_EQ(v, 5);
  Run(0.25f);
  EXPECT_EQ(v, 0);
  Run(0.75f);  // third pass, forward again
  EXPECT_FLOAT_EQ(v, 15);
  Run(1.25f);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineInOrder) {
  float a = 0, b = 0;
  std::vector<std::string> order;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Linear(a, 1, 1).OnComplete([&] { order.push_back("a"); }))
      .AppendCallback([&] { order.push_back("callback"); })
      .Append(Linear(b, 1, 1).OnComplete([&] { order.push_back("b"); }));
  seq.OnComplete([&] { order.push_back("sequence"); });
  Run(0.5f);
  // At 0.5 s a is halfway and b has not begun, so completing must play both to their ends and fire
  // the callback between them, not just jump to final values.
  seq.Kill(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "callback", "b", "sequence"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, OwnsItsChildren) {
  float a = 0, b = 0;
  Tween ta = Linear(a, 1, 1);
  Tween tb = Linear(b, 1, 1);
  Sequence seq = Tweens::NewSequence();
  seq.Append(ta).Append(tb);
  ta.Pause();  // a child's controls are the sequence's
  Run(0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  seq.Kill();
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  Run(1);
  EXPECT_FLOAT_EQ(a, 0.5f);
  // b's turn would have come at 1 s, after the kill, so it was never written.
  EXPECT_EQ(b, 0);
}

TEST_F(SequenceTest, RefusesWhatItCannotTake) {
  float v = 0;
  Tween running = Linear(v, 1, 1);
  // One frame is enough to start the tween, and a started tween is refused.
  rt.Frame(kStep);
  Sequence seq = Tweens::NewSequence();
  seq.Append(running);
  EXPECT_EQ(errors.size(), 1u);
  Tween loopsForever = Linear(v, 1, 0.5f).SetLoops(-1);
  seq.Append(loopsForever);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);  // taken, playing once
  seq.Append(loopsForever);               // already in a sequence
  EXPECT_EQ(errors.size(), 3u);
  rt.Frame(kStep);
  seq.AppendInterval(1);  // started
  EXPECT_EQ(errors.size(), 4u);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
}

TEST_F(SequenceTest, TakesItsFirstTargetAndDiesWithIt) {
  Transform* box = NewTransform();
  bool done = false;
  Sequence seq = Tweens::NewSequence();
  // No target is set on the sequence itself; it takes box from this first child.
  seq.Append(Tweens::LocalRotate(box, Vector3{0, 0, 15}, 0.5f))
      .Append(Tweens::LocalRotate(box, Vector3{0, 0, -15}, 0.5f));
  seq.SetLoops(-1).OnComplete([&] { done = true; });
  Run(0.25f);
  EXPECT_TRUE(Tweens::IsTweeningTarget(box));
  SceneObject::Destroy(&box->sceneObject());
  Run(0.5f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(done);
}

TEST_F(SequenceTest, AChildWhoseTargetDiesIsMutedAndTheRestKeepsTime) {
  Transform* doomed = NewTransform("doomed");
  float v = 0;
  bool done = false;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Linear(v, 1, 0.5f)).Join(Tweens::MoveLocal(doomed, {1, 0, 0}, 1)).Append(Linear(v, 2, 0.5f));
  seq.SetTarget(nullptr).OnComplete([&] { done = true; });  // unlink from the first child's target
  Run(0.25f);
  // The move is a quarter done here. Only that child falls silent, since the sequence's own target
  // was cleared above.
  SceneObject::DestroyImmediate(&doomed->sceneObject());
  Run(1.25f);
  EXPECT_EQ(v, 2);
  EXPECT_TRUE(done);
}

}  // namespace
