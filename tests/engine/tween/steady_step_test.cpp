// A tween with an update callback takes every step the general way; one without takes most of its steps
// the short way. Both must give the same values to the bit, frame after frame, whatever the steps.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/tween/detail/tween_record.h"
#include "tween_fixture.h"

using namespace engine;
using tween_test::TweenFixture;

namespace {

// Compares bytes, not values within a tolerance, so even 0 against -0 counts as a difference.
bool Same(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Case {
  const char* name;
  // Called twice per run, once for each transform, so it must build the same tween each time. Only
  // the path cases write waypoint indexes to reached; in the others both lists stay empty and
  // compare equal.
  std::function<Tween(Transform*, std::vector<int>* reached)> make;
};

using SteadyStepTest = TweenFixture;

TEST_F(SteadyStepTest, ShortStepsGiveTheGeneralStepsValues) {
  const std::vector<Vector3> route{{0, 0, 0}, {4, 0, 0}, {4, 2, 6}, {-3, 1, 6}};
  const Case cases[] = {
      {"half-second spin",
       [](Transform* t, std::vector<int>*) {
         return Tweens::LocalRotate(t, {0, 0, -360}, 0.5f, RotateMode::LocalAxisAdd)
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Restart);
       }},
      {"coin spin",
       [](Transform* t, std::vector<int>*) {
         return Tweens::LocalRotate(t, {0, 360, 0}, 1.6f, RotateMode::LocalAxisAdd)
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Restart);
       }},
      {"world-axis rock, yo-yo",
       [](Transform* t, std::vector<int>*) {
         return Tweens::Rotate(t, {30, 0, 0}, 0.7f, RotateMode::WorldAxisAdd)
             .SetEase(Ease::InOutSine)
             .SetLoops(-1, LoopType::Yoyo);
       }},
      {"two-axis turn, incremental",
       [](Transform* t, std::vector<int>*) {
         // Seven passes of 0.5 s end after 3.5 s, well inside the 900 frames, so this case also
         // compares the frame that finishes and the rest after it.
         return Tweens::LocalRotate(t, {0, 90, 45}, 0.5f, RotateMode::LocalAxisAdd)
             .SetEase(Ease::OutQuad)
             .SetLoops(7, LoopType::Incremental);
       }},
      {"slerp, incremental",
       [](Transform* t, std::vector<int>*) {
         return Tweens::LocalRotate(t, Quaternion::Euler({10, 70, 0}), 0.3f)
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Incremental);
       }},
      {"bob after a delay",
       [](Transform* t, std::vector<int>*) {
         return Tweens::MoveLocal(t, {0, 0.3f, 0}, 0.8f)
             .SetEase(Ease::InOutSine)
             .SetDelay(0.35f)
             .SetLoops(-1, LoopType::Yoyo);
       }},
      {"closed path, yo-yo, waypoints",
       [route](Transform* t, std::vector<int>* reached) {
         Tweens::PathOptions options;
         options.closed = true;
         return Tweens::Path(t, route, 2.5f, options)
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Yoyo)
             .OnWaypoint([reached](int i) { reached->push_back(i); });
       }},
      {"speed-based curve, facing ahead, twice",
       [route](Transform* t, std::vector<int>* reached) {
         Tweens::PathOptions options;
         options.type = PathType::CatmullRom;
         options.lookAhead = 0.05f;
         return Tweens::Path(t, route, 6, options)
             .SetSpeedBased()
             .SetEase(Ease::Linear)
             .SetLoops(2, LoopType::Restart)
             .OnWaypoint([reached](int i) { reached->push_back(i); });
       }},
  };
  for (const Case& c : cases) {
    // Uneven frames, a paused one and a long one that crosses several passes at once; or frames of
    // 1/8 s, which end exactly where passes end.
    for (const bool uneven : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (uneven ? ", uneven frames" : ", even frames"));
      Transform* shortWay = NewTransform("short");
      Transform* generalWay = NewTransform("general");
      // Both start away from zero and already turned, so a step that dropped the start value or
      // multiplied rotations in the wrong order would show.
      for (Transform* t : {shortWay, generalWay}) {
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalRotation(Quaternion::Euler({0, 20, 5}));
      }
      std::vector<int> shortReached, generalReached;
      c.make(shortWay, &shortReached);
      // The empty callback changes no value; it only decides which way the steps are taken.
      c.make(generalWay, &generalReached).OnUpdate([] {});
      // Seeded afresh for each run, so a frame number in a failure message leads back to the same
      // steps every time.
      unsigned seed = 12345;
      for (int frame = 0; frame < 900; ++frame) {
        seed = seed * 1103515245u + 12345u;
        float step = tween_test::kStep;
        if (uneven) {
          // Gives steps from 0.004 s to just under 0.034 s.
          step = 0.004f + static_cast<float>((seed >> 16) % 1000) * 3e-5f;
          // A zero step must leave both where they are. Frame 0 is one of these, so the tweens
          // also begin on a frame without time.
          if (frame % 97 == 0) step = 0;
          // For a pass of 0.5 s this frame spans 3.8 passes, so at least three pass ends fall
          // inside one step.
          if (frame == 450) step = 1.9f;
        }
        rt.Frame(step);
        ASSERT_TRUE(Same(shortWay->localPosition(), generalWay->localPosition())) << "frame " << frame;
        ASSERT_TRUE(Same(shortWay->localRotation(), generalWay->localRotation())) << "frame " << frame;
      }
      // Waypoints must come in the same order and number, also when one long frame passes several
      // of them.
      EXPECT_EQ(shortReached, generalReached);
      // Several cases loop forever and the runtime is shared by the whole test, so without this
      // they would keep running alongside the next case.
      Tweens::KillAll();
      rt.Frame(0);
    }
  }
  EXPECT_TRUE(errors.empty());
}

// FirstPositionAfterPass must give the smallest double whose division already lands in the next
// pass: for 0.5 s and pass 1 that is 1.0, as 1.0 / 0.5 is 2 while the double just below still
// gives 1. Multiplying (p + 1) by the duration rounds differently from dividing, so the product
// alone could miss that edge by a bit.
TEST(SteadyStepPassEndTest, IsWhereTheDivisionFirstGivesTheNextPass) {
  const auto pass = [](double position, double duration) {
    // The cap keeps the pass number, and the number after it, within int however far the position
    // runs.
    return std::min(std::floor(position / duration),
                    static_cast<double>(std::numeric_limits<int>::max() - 1));
  };
  for (const float duration : {1.6f, 0.1f, 0.7f, 1.0f / 3.0f, 3e-4f, 12345.678f}) {
    for (const int p : {0, 1, 2, 7, 99, 1000003, std::numeric_limits<int>::max() / 2}) {
      const double end = detail::FirstPositionAfterPass(duration, p);
      // The nearest double below end, so the two checks pin the edge exactly and leave no room for
      // a value slightly early or late.
      const double before = std::nextafter(end, 0.0);
      EXPECT_GT(pass(end, duration), p) << duration << " pass " << p;
      EXPECT_EQ(pass(before, duration), p) << duration << " pass " << p;
    }
  }
  // The capped last pass has no pass after it, so no finite position can end it.
  EXPECT_EQ(detail::FirstPositionAfterPass(0.5, std::numeric_limits<int>::max() - 1),
            std::numeric_limits<double>::infinity());
}

// The target is a separate owner, so the transform being turned outlives it and its rotation can
// still be read once the tween has gone.
TEST_F(SteadyStepTest, ATweenWhoseTargetWentStopsWithoutCallbacks) {
  Transform* t = NewTransform();
  SceneObject* owner = SceneObject::Create("owner");
  int completed = 0;
  Tween spin = Tweens::LocalRotate(t, {0, 360, 0}, 1, RotateMode::LocalAxisAdd)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Restart)
                   .SetTarget(owner)
                   .OnComplete([&completed] { ++completed; });
  Run(0.5f);
  ASSERT_TRUE(spin.IsActive());
  SceneObject::Destroy(owner);
  rt.Frame(tween_test::kStep);  // it goes at the end of this frame
  // Read after the frame in which the owner goes, because the tween may still turn t during that
  // frame.
  const Quaternion before = t->localRotation();
  Run(0.5f);
  EXPECT_FALSE(spin.IsActive());
  EXPECT_TRUE(Same(t->localRotation(), before));
  // An endless loop would not complete by itself in this time, so a count above 0 could only come
  // from the tween being dropped.
  EXPECT_EQ(completed, 0);
}

}  // namespace
