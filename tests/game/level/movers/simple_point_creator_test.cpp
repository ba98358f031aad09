// The polyline point creator: its path is the authored points resampled at an even step.
#include "game/level/movers/simple_point_creator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/store/log_capture.h"

namespace {

using engine::Vector3;

// Builds a route from corner positions, asks the component for its path and compares the samples
// with positions worked out by hand. Creator makes one scene object per corner and appends its
// transform, so the order of the corners is the order of the route. Standard error is silenced for
// the life of the fixture, while the log capture lets the tests ask which errors were written.
class SimplePointCreatorTest : public ::testing::Test {
 protected:
  SimplePointCreatorTest() { engine::Log::SetStderr(false); }
  ~SimplePointCreatorTest() override { engine::Log::SetStderr(true); }

  SimplePointCreator* Creator(const std::vector<Vector3>& corners, int numPoint) {
    auto* c = engine::SceneObject::Create("Route")->AddComponent<SimplePointCreator>();
    c->numPoint = numPoint;
    for (const Vector3& p : corners) {
      engine::SceneObject* o = engine::SceneObject::Create("P");
      o->transform().SetPosition(p);
      c->points.emplace_back(&o->transform());
    }
    return c;
  }

  static void ExpectPath(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(Vector3::Distance(actual[i], expected[i]), 0, 1e-4f) << "sample " << i;
    }
  }

  testing_support::LogCapture log;
  engine::Runtime rt;
};

TEST_F(SimplePointCreatorTest, PathIsThePointsResampledEvenly) {
  SimplePointCreator* line = Creator({{0, 1, 0}, {10, 1, 0}}, 5);
  // A 10 m line with numPoint 5 has steps of 10 / (5 - 1) = 2.5 m; the end point comes twice, so
  // six samples are expected.
  ExpectPath(line->GetPath(), {{0, 1, 0}, {2.5f, 1, 0}, {5, 1, 0}, {7.5f, 1, 0}, {10, 1, 0}, {10, 1, 0}});

  // An L of 3 + 5 m in 2 m steps, run backwards.
  SimplePointCreator* bend = Creator({{0, 0, 0}, {3, 0, 0}, {3, 0, 5}}, 5);
  bend->reversePath = true;
  ExpectPath(bend->GetPath(), {{3, 0, 5}, {3, 0, 5}, {3, 0, 3}, {3, 0, 1}, {2, 0, 0}, {0, 0, 0}});
  EXPECT_TRUE(log.Empty());
}

TEST_F(SimplePointCreatorTest, MissingPointsAreLoggedAndLeftOut) {
  SimplePointCreator* line = Creator({{0, 0, 0}, {50, 0, 0}, {0, 0, 4}}, 3);
  engine::SceneObject::DestroyImmediate(&line->points[1]->sceneObject());
  line->points.emplace_back(nullptr);
  // With the 50 m corner and the null entry left out, 4 m remain: 4 / (3 - 1) gives 2 m steps,
  // again with the end repeated.
  ExpectPath(line->GetPath(), {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 4}});
  EXPECT_TRUE(log.HasError({"SimplePointCreator 'Route'", "points[1]"}));
  EXPECT_TRUE(log.HasError({"points[3]"}));
}

}  // namespace
