/*
 * Checks vector helpers against values worked out by hand: rounding, projections, range and box
 * tests, ray cones, resampling of polylines and random offsets. Nearly all of it is plain
 * arithmetic with no scene behind it, and tables of cases carry the edge values. The last test
 * turns to two neighbours, a lazy view of planar points as 3D ones and a rotation blend.
 */
#include "kodo/geometry/vector3_extension.h"

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "geometry_fixture.h"
#include "kodo/geometry/quaternion_extension.h"
#include "kodo/geometry/vector2_extension.h"

namespace geometry_test {
namespace {

using engine::Vector3;
using KodoExtension::Vector3Extension;
using Points = std::vector<Vector3>;

// Compares two point lists entry by entry. The size check must come first and be fatal, because
// the loop indexes both lists. It ends only this helper, so the calling test goes on with its next
// check.
void ExpectPoints(const Points& actual, const Points& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(actual[i], expected[i]);
  }
}

TEST(Vector3ExtensionTest, RoundsHalvesToTheEvenDigit) {
  struct Case {
    float in;
    int places;
    float out;
  };
  // A tie goes to the even last digit: 2.5 gives 2 and 3.5 gives 4, and at one place 1.25 becomes
  // 12.5 tenths, so 12, so 1.2. 2.51 is no tie and rounds up as usual.
  for (const Case& c : {Case{2.5f, 0, 2}, Case{3.5f, 0, 4}, Case{-2.5f, 0, -2}, Case{-3.5f, 0, -4},
                        Case{2.51f, 0, 3}, Case{1.25f, 1, 1.2f}, Case{1.75f, 1, 1.8f}, Case{0.125f, 2, 0.12f},
                        Case{-0.375f, 2, -0.38f}, Case{0.0625f, 3, 0.062f}, Case{0.0635f, 3, 0.064f}}) {
    SCOPED_TRACE(c.in);
    // y carries the negated input, so each case also checks that rounding mirrors around zero.
    const Vector3 r = Vector3Extension::Round({c.in, -c.in, c.in}, c.places);
    EXPECT_FLOAT_EQ(r.x, c.out);
    EXPECT_FLOAT_EQ(r.y, -c.out);
  }
  testing_support::LogCapture log;
  engine::Log::SetStderr(false);
  // Negative places are refused: the input comes back unchanged and an error is logged. Standard
  // error is muted only around this call, to keep the expected message out of the test output.
  EXPECT_EQ(Vector3Extension::Round({1.5f, 0, 0}, -1), (Vector3{1.5f, 0, 0}));
  engine::Log::SetStderr(true);
  EXPECT_TRUE(log.HasError({"Round", "-1"}));
}

TEST(Vector3ExtensionTest, ProjectionsOntoLinesAndSegments) {
  const Vector3 p{2, 3, 0};
  // The arguments are the point, a direction and a point on the line. The direction has length 2,
  // so the dot product 4 must be divided by the squared length 4: one whole direction from (0, 1,
  // 0) is (2, 1, 0).
  ExpectNear(Vector3Extension::GetProjectionPoint(p, {2, 0, 0}, {0, 1, 0}), {2, 1, 0});
  // |dir|² = 2.5e-5: too short to be a direction.
  ExpectNear(Vector3Extension::GetProjectionPoint(p, {0.005f, 0, 0}, {0, 1, 0}), {0, 1, 0});
  ExpectNear(Vector3Extension::GetMiddlePoint({0, 2, 4}, {2, 0, -4}), {1, 1, 0});

  const Vector3 a{0, 0, 0}, b{4, 0, 0};
  struct Case {
    Vector3 p, expected;
  };
  // Points beyond either end are clamped to that end: x = -3 gives a and x = 9 gives b.
  for (const Case& c :
       {Case{{2, 5, 0}, {2, 0, 0}}, Case{{-3, 1, 0}, a}, Case{{9, -1, 0}, b}, Case{{4, 2, 0}, b}}) {
    ExpectNear(Vector3Extension::ClosestPointOnLineSegment(c.p, a, b), c.expected);
  }
  // A segment without length gives its single point, where a plain projection would divide zero by
  // zero.
  ExpectNear(Vector3Extension::ClosestPointOnLineSegment({5, 5, 5}, b, b), b);
}

TEST(Vector3ExtensionTest, RangeAndRectTests) {
  EXPECT_TRUE(Vector3Extension::IsInRange({3, 4, 0}, {}, 5));
  EXPECT_FALSE(Vector3Extension::IsInRange({3, 4, 0.1f}, {}, 5));
  // half holds half extents, so the box spans x 8 to 12, y -1 to 1 and z 7 to 13.
  const Vector3 centre{10, 0, 10}, half{2, 1, 3};
  EXPECT_TRUE(Vector3Extension::IsInRect({11.9f, -0.9f, 7.1f}, centre, half));
  EXPECT_FALSE(Vector3Extension::IsInRect({12, 0, 10}, centre, half)) << "the edge is outside";
  EXPECT_FALSE(Vector3Extension::IsInRect({10, 0, 13}, centre, half));
  EXPECT_FALSE(Vector3Extension::IsInRect({10, -1, 10}, centre, half));
}

TEST(Vector3ExtensionTest, AnglesAndConeOfRays) {
  EXPECT_NEAR(Vector3Extension::GetRightZAngle({0, 1, 0}), 90, 1e-4f);
  // z plays no part: the angle is that of (-1, -1) from the x axis, signed and so -135 rather than
  // 225.
  EXPECT_NEAR(Vector3Extension::GetRightZAngle({-1, -1, 5}), -135, 1e-4f);

  const auto turned = [](float degrees) {
    const float r = degrees * 3.14159265f / 180;
    return Vector3{std::sin(r), 0, std::cos(r)};  // a turn to the right about the up axis
  };
  // The two edges come first, then the rays, stepping 2 * 30 / count from the left edge without
  // repeating it: 0 and 30 for a count of 2, -10, 10 and 30 for 3. The right edge is therefore
  // listed twice, and a count of 0 leaves just the edges.
  ExpectPoints(Vector3Extension::GetConeDirections(Vector3::Forward(), 30, 2),
               {turned(-30), turned(30), turned(0), turned(30)});
  ExpectPoints(Vector3Extension::GetConeDirections(Vector3::Forward(), 30, 3),
               {turned(-30), turned(30), turned(-10), turned(10), turned(30)});
  EXPECT_EQ(Vector3Extension::GetConeDirections(Vector3::Forward(), 30, 0).size(), 2u);
}

TEST(Vector3ExtensionTest, SplitResamplesAtAnEvenStep) {
  struct Case {
    const char* what;
    Points line;
    // The step is the total length over count - 1, and a count below the number of given points is
    // raised to that number.
    int count;
    Points expected;
  };
  // In the corner case 8 / 4 gives a step of 2: from (2, 0, 0) one unit reaches the corner and the
  // other goes along z to (3, 0, 1). In the next, 7.5 / 3 = 2.5, and the leg of 0.5 is too short
  // for the 2 units still to go, so its end is kept and a full step starts there. The end is
  // appended even if a step has just landed on it, so the result can be longer than count.
  const Case cases[] = {
      {"the last step lands on the end, which is appended again",
       {{0, 0, 0}, {10, 0, 0}},
       5,
       {{0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {10, 0, 0}, {10, 0, 0}}},
      {"a step carries over a corner",
       {{0, 0, 0}, {3, 0, 0}, {3, 0, 5}},
       5,
       {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {3, 0, 3}, {3, 0, 5}, {3, 0, 5}}},
      {"a corner the step would pass is kept and restarts the spacing",
       {{0, 0, 0}, {3, 0, 0}, {3, 0, 0.5f}, {3, 0, 4.5f}},
       4,
       {{0, 0, 0}, {2.5f, 0, 0}, {3, 0, 0.5f}, {3, 0, 3}, {3, 0, 4.5f}}},
      {"a repeated point is kept",
       {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}},
       5,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 0, 0}}},
      {"fewer points asked than given keeps their count",
       {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}},
       1,
       {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 4, 0}}},
      {"a step under 1 cm gives the line back", {{0, 0, 0}, {0.05f, 0, 0}}, 10, {{0, 0, 0}, {0.05f, 0, 0}}},
      {"one point", {{1, 2, 3}}, 4, {{1, 2, 3}}},
      {"no points", {}, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPoints(Vector3Extension::Split(c.line, c.count), c.expected);
  }
}

TEST(Vector3ExtensionTest, SplitBySpacingRoundsTheCountHalfToEven) {
  // The type of the second argument picks the overload: a float is a spacing, an int a number of
  // points. Writing 2 for 2.0f would change the meaning.
  const Points seven{{0, 0, 0}, {7, 0, 0}};
  // 7 / 2 = 3.5 points: 4, so the step is 7 / 3.
  ExpectPoints(Vector3Extension::Split(seven, 2.0f),
               {{0, 0, 0}, {7.0f / 3, 0, 0}, {14.0f / 3, 0, 0}, {7, 0, 0}, {7, 0, 0}});
  // 10 / 4 = 2.5 points: 2, one step over the whole line.
  ExpectPoints(Vector3Extension::Split(Points{{0, 0, 0}, {10, 0, 0}}, 4.0f),
               {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}});
  // Spacing under 1.5 cm is raised to it: 0.06 / 0.015 = 4 points.
  ExpectPoints(Vector3Extension::Split(Points{{0, 0, 0}, {0.06f, 0, 0}}, 0.0f),
               {{0, 0, 0}, {0.02f, 0, 0}, {0.04f, 0, 0}, {0.06f, 0, 0}, {0.06f, 0, 0}});
  EXPECT_FLOAT_EQ(Vector3Extension::TotalDistance({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}}), 7);
  EXPECT_EQ(Vector3Extension::TotalDistance({{5, 5, 5}}), 0);
}

TEST(Vector3ExtensionTest, RandomOffsetsStayInTheirOwnAxisRange) {
  // A fixed seed keeps the draws the same from run to run.
  engine::Random::InitState(7);
  const Vector3 centre{10, -5, 100};
  bool farX = false;
  for (int i = 0; i < 200; ++i) {
    // One range per axis. A range of 0 has to leave y exactly at the centre, hence the exact
    // comparison.
    const Vector3 a = Vector3Extension::GetRandomInRange(centre, 1, 0, 3);
    EXPECT_LE(std::fabs(a.x - 10), 1);
    EXPECT_EQ(a.y, -5);
    EXPECT_LE(std::fabs(a.z - 100), 3);
    // The bounds alone would also pass if the centre itself came back each time; this records that
    // some draw really moved away.
    farX = farX || std::fabs(a.x - 10) > 0.5f;
    const Vector3 b = Vector3Extension::GetRandomInRange(centre, 2);
    EXPECT_LE(std::fabs(b.x - 10), 2);
    EXPECT_LE(std::fabs(b.y + 5), 2);
    EXPECT_LE(std::fabs(b.z - 100), 2);
  }
  EXPECT_TRUE(farX) << "draws spread over the range";
}

TEST(Vector3ExtensionTest, PlanarViewAndRotationBlend) {
  std::vector<engine::Vector2> flat{{1, 2}, {3, 4}};
  auto view = KodoExtension::Vector2Extension::IEnumerableVector3(flat);
  flat[1] = {5, 6};
  EXPECT_EQ(Points(view.begin(), view.end()), (Points{{1, 2, 0}, {5, 6, 0}})) << "read lazily";

  const engine::Quaternion from = engine::Quaternion::Identity();
  const engine::Quaternion to = engine::Quaternion::Euler(0, 90, 0);
  // A factor of 2 stops at the end rotation and does not turn on to 180. The angle between the two
  // is compared because a quaternion and its negative are the same rotation.
  EXPECT_LT(engine::Quaternion::Angle(KodoExtension::QuaternionExtension::Lerp(from, to, 2), to), 0.01f);
  EXPECT_LT(engine::Quaternion::Angle(KodoExtension::QuaternionExtension::Lerp(from, to, 0.5f),
                                      engine::Quaternion::Euler(0, 45, 0)),
            0.01f);
}

}  // namespace
}  // namespace geometry_test
