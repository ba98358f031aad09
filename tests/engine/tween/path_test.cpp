/*
 * Checks movement along a path of points at two levels. TweenPath is tested alone first: it maps
 * progress from 0 to 1 to a position so that equal progress covers equal distance. The later tests
 * let path tweens move transforms over simulated frames and look at positions, facing and waypoint
 * callbacks. Many use the same right-angled path with two equal legs, so with linear easing half
 * the time ends on the corner.
 */
#include "tween_fixture.h"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::TweenFixture;

namespace {

// Ten units along x, then ten along z: 20 in all, with kB at progress 0.5.
const Vector3 kA{0, 0, 0}, kB{10, 0, 0}, kC{10, 0, 10};

TEST(TweenPathTest, PassesThroughEveryPointAtConstantSpeed) {
  const std::vector<Vector3> points{kA, kB, kC, {0, 5, 10}};
  for (const PathType type : {PathType::Linear, PathType::CatmullRom}) {
    for (const bool closed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << " closed " << closed);
      // A fine measure, so that the walk along curves is even to within a percent or two.
      const TweenPath path(points, type, closed, 50);
      // A closed path repeats its first point at the end, so four points become five.
      ASSERT_EQ(path.points().size(), closed ? 5u : 4u);
      for (int i = 0; i < static_cast<int>(path.points().size()); ++i) {
        ExpectNear(path.Evaluate(path.WaypointProgress(i)), path.points()[static_cast<std::size_t>(i)],
                   1e-3f);
      }
      // Equal steps of progress cover equal distances (steps that cut a corner are left out).
      const int steps = 200;
      const float expected = path.length() / steps;
      for (int k = 0; k < steps; ++k) {
        const float p0 = static_cast<float>(k) / steps, p1 = static_cast<float>(k + 1) / steps;
        bool corner = false;
        for (int i = 1; i + 1 < static_cast<int>(path.points().size()); ++i) {
          // A waypoint strictly inside the step means the straight line between its ends may be
          // shorter than the way travelled.
          corner = corner || (path.WaypointProgress(i) > p0 && path.WaypointProgress(i) < p1);
        }
        // Only linear paths have sharp corners; on the smooth curve every step is checked, also
        // across waypoints.
        if (corner && type == PathType::Linear) continue;
        const float d = Vector3::Distance(path.Evaluate(p0), path.Evaluate(p1));
        ASSERT_NEAR(d, expected, expected * 0.02f) << "step " << k;
      }
    }
  }
  EXPECT_FLOAT_EQ(TweenPath({kA, kB, kC}, PathType::Linear, false).length(), 20);
  // Without the fine measure of 50, the curve must still pass through its waypoints.
  const TweenPath coarse({kA, kB, kC}, PathType::CatmullRom, false);
  for (int i = 0; i < 3; ++i)
    ExpectNear(coarse.Evaluate(coarse.WaypointProgress(i)), coarse.points()[static_cast<std::size_t>(i)],
               1e-3f);
  // The straight line from kA to kC is already 10 * sqrt(2), about 14.14, and the curve goes by
  // way of kB.
  EXPECT_GT(TweenPath({kA, kB, kC}, PathType::CatmullRom, false).length(), 14.14f);
}

TEST(TweenPathTest, AKeptSegmentGivesTheSamePointsAsAFreshWalk) {
  // A repeated point (a segment of no length) and a closed loop, walked forward, back and in jumps.
  const Vector3 b{7.77f, -3.1f, 5.123f};
  const TweenPath path({{0.3f, 1.7f, -2.9f}, b, b, {-4.41f, 0.013f, 9.9f}, {2.2f, 6.07f, 1.31f}},
                       PathType::Linear, true);
  // Carried from one Evaluate call to the next. It may only affect how the answer is found, so the
  // results are compared with == and no tolerance.
  TweenPath::Segment segment;
  unsigned seed = 7;
  float p = 0;
  for (int i = 0; i < 5000; ++i) {
    // A small fixed generator, so each run walks the same way; unsigned overflow wraps by
    // definition. r lies in [0, 1).
    seed = seed * 1103515245u + 12345u;
    const float r = static_cast<float>((seed >> 8) % 100000) / 100000.0f;
    if (i % 500 == 0) {
      p = r;  // a jump
    } else if (i % 50 == 0) {
      // Lands exactly on an end: 0 at step 100, 1 at step 50.
      p = i % 100 == 0 ? 0.0f : 1.0f;
    } else {
      // Forward for 250 steps, then back for 250. p is not clamped, so steps after an end can also
      // pass beyond it.
      p += (i / 250 % 2 ? -0.0137f : 0.0113f) * r;
    }
    const Vector3 kept = path.Evaluate(p, &segment), fresh = path.Evaluate(p);
    ASSERT_TRUE(kept.x == fresh.x && kept.y == fresh.y && kept.z == fresh.z) << "step " << i << " at " << p;
  }
  // Onto each point, and the floats around it, from the segment before it.
  for (int i = 0; i < static_cast<int>(path.points().size()); ++i) {
    float p0 = path.WaypointProgress(i);
    for (int k = 0; k < 8; ++k) p0 = std::nextafter(p0, 0.0f);
    // Sixteen neighbouring floats, from eight below the waypoint to seven above, where rounding
    // could choose either segment. At progress 0 the walk starts at 0 itself.
    for (float q = p0, k = 0; k < 16; ++k, q = std::nextafter(q, 2.0f)) {
      // Puts the kept segment just before the waypoint again, so that each q has to move on from
      // there.
      path.Evaluate(std::max(0.0f, p0 - 1e-3f), &segment);
      const Vector3 kept = path.Evaluate(q, &segment), fresh = path.Evaluate(q);
      EXPECT_TRUE(kept.x == fresh.x && kept.y == fresh.y && kept.z == fresh.z)
          << "point " << i << " at " << q;
    }
  }
}

using PathTweenTest = TweenFixture;

TEST_F(PathTweenTest, MovesThroughThePointsOverItsDuration) {
  Transform* t = NewTransform();
  t->SetPosition({50, 50, 50});
  // 20 units in 2 seconds with linear easing is 10 units a second, so each half second covers 5.
  Tweens::Path(t, {kA, kB, kC}, 2).SetEase(Ease::Linear);
  Run(0.5f);
  ExpectNear(t->position(), {5, 0, 0});
  Run(0.5f);
  ExpectNear(t->position(), kB);
  Run(0.5f);
  ExpectNear(t->position(), {10, 0, 5});
  Run(0.5f);
  EXPECT_EQ(t->position(), kC);
}

TEST_F(PathTweenTest, SpeedBasedLocalAndRelative) {
  Transform* parent = NewTransform("parent");
  parent->SetPosition({100, 0, 0});
  Transform* ship = &SceneObject::Create("ship", &parent->sceneObject())->transform();
  // With SetSpeedBased the 5 is units per second, not seconds: 20 / 5 gives the duration of 4
  // checked below.
  Tween trip = Tweens::LocalPath(ship, {kA, kB, kC}, 5).SetSpeedBased().SetEase(Ease::Linear);
  Transform* drone = NewTransform("drone");
  drone->SetPosition({0, 3, 0});
  // Relative points are added to the starting position, so the drone ends at (10, 3, 0) and keeps
  // its height.
  Tweens::Path(drone, {kA, kB}, 1).SetRelative().SetEase(Ease::Linear);
  Run(1);
  EXPECT_FLOAT_EQ(trip.Duration(), 4);
  ExpectNear(ship->localPosition(), {5, 0, 0});
  ExpectNear(ship->position(), {105, 0, 0});
  ExpectNear(drone->position(), {10, 3, 0});
}

TEST_F(PathTweenTest, ReportsEveryPointInTravelOrder) {
  struct Case {
    bool closed;
    LoopType type;
    float step;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // A closed yoyo path through A, B, C runs A, B, C, A and back A, C, B, A.
      {true, LoopType::Yoyo, 0.05f, {0, 1, 2, 3, 2, 1, 0}},
      {true, LoopType::Yoyo, 0.5f, {0, 1, 2, 3, 2, 1, 0}},  // several points in one frame
      {false, LoopType::Restart, 0.125f, {0, 1, 2, 0, 1, 2}},
      {false, LoopType::Yoyo, 0.125f, {0, 1, 2, 1, 0}},
  };
  // Whatever the frame length, the turning point of a yoyo is reported once, while a restart
  // reports point 0 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "closed " << c.closed << " step " << c.step);
    Transform* t = NewTransform();
    std::vector<int> reached;
    Tweens::PathOptions options;
    options.closed = c.closed;
    // Real time, so that long frames are not capped.
    Tween tw =
        Tweens::Path(t, {kA, kB, kC}, 1, options).SetUpdate(true).SetLoops(2, c.type).OnWaypoint([&](int i) {
          reached.push_back(i);
        });
    Run(2, c.step);
    EXPECT_EQ(reached, c.expected);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(PathTweenTest, PointsOnTopOfEachOtherAndStepsEndingOnPointsAreEachReportedOnce) {
  // Waypoints at progress 0, 1/2, 1/2 and 1: frames of 1/8 s end exactly on them.
  const std::vector<Vector3> points{kA, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}};
  // 0.03 and 0.3 do not divide the leg times, so those frames step over waypoints instead of
  // ending on them.
  for (const float step : {0.125f, 0.03f, 0.3f}) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    Transform* t = NewTransform();
    std::vector<int> reached;
    Tweens::Path(t, points, 1)
        .SetUpdate(true)
        .SetEase(Ease::Linear)
        .SetLoops(4, LoopType::Yoyo)
        .OnWaypoint([&](int i) { reached.push_back(i); });
    // Four loops of one second, with half a second to spare for uneven steps.
    Run(4.5f, step);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0}));
  }
}

TEST_F(PathTweenTest, FacesWhereItGoesAlsoOnTheWayBack) {
  Transform* t = NewTransform();
  Tweens::PathOptions options;
  // A short look ahead, so at the moments checked the point faced lies on the same leg.
  options.lookAhead = 0.01f;
  Tweens::Path(t, {kA, kB, kC}, 1, options).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Run(0.25f);
  ExpectNear(t->forward(), {1, 0, 0}, 1e-3f);
  // At 0.75 s the transform is halfway along the second leg, which runs along z.
  Run(0.5f);
  ExpectNear(t->forward(), {0, 0, 1}, 1e-3f);
  Run(0.5f);  // on the way back, along the second leg
  ExpectNear(t->forward(), {0, 0, -1}, 1e-3f);
  // At 1.75 s the way back has reached progress 0.25, on the first leg, so it faces against x.
  Run(0.5f);
  ExpectNear(t->forward(), {-1, 0, 0}, 1e-3f);
}

TEST_F(PathTweenTest, AWaypointCallbackMayKillItsTween) {
  Transform* t = NewTransform();
  std::vector<int> reached;
  // Declared before the tween is built because the callback captures it by reference and kills
  // through it.
  Tween tw;
  tw = Tweens::Path(t, {kA, kB, kC}, 1).SetUpdate(true).OnWaypoint([&](int i) {
    reached.push_back(i);
    if (i == 1) tw.Kill();
  });
  // One frame covers the whole path, so the kill at point 1 must also stop the report of point 2
  // within the same frame.
  rt.Frame(1);
  EXPECT_EQ(reached, (std::vector<int>{0, 1}));
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(PathTweenTest, TooFewPointsIsAnError) {
  // One point makes no path: the returned tween is inactive, and the single error gives the number
  // received.
  Tween t = Tweens::Path(NewTransform(), {kA}, 1);
  EXPECT_FALSE(t.IsActive());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("got 1"), std::string::npos);
}

}  // namespace
