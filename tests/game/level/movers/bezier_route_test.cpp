// The Bézier route tools: samples along the curve and bad authoring.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/level/movers/bezier_curve.h"
#include "game/level/movers/bizier_point_creator.h"
#include "game/level/movers/bizier_route_s.h"

namespace {

using engine::Vector3;

class BezierRouteTest : public ::testing::Test {
 protected:
  BezierRouteTest() {
    engine::Log::SetStderr(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~BezierRouteTest() override {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderr(true);
  }
  template <class T>
  T* WithControls(T* c) {
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject* o = engine::SceneObject::Create("C" + std::to_string(i));
      o->transform().SetPosition(kControls[static_cast<std::size_t>(i)]);
      c->controlPoints.emplace_back(&o->transform());
    }
    return c;
  }

  const std::array<Vector3, 4> kControls{Vector3{0, 0, 0}, Vector3{0, 4, 0}, Vector3{8, 4, 0},
                                         Vector3{8, 0, 2}};
  std::vector<std::string> errors;
  engine::Runtime rt;

 private:
  int sink_ = 0;
};

TEST_F(BezierRouteTest, FiveSamplesAtQuarterSteps) {
  auto* creator = WithControls(engine::SceneObject::Create("Creator")->AddComponent<BizierPointCreator>());
  auto* route = WithControls(engine::SceneObject::Create("Route")->AddComponent<BizierRouteS>());
  const std::vector<Vector3> a = creator->GetPath();
  const std::vector<Vector3> b = route->GetPath();
  ASSERT_EQ(a.size(), 5u);
  ASSERT_EQ(b.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const float t = 0.25f * static_cast<float>(i);
    const float u = 1 - t;
    const Vector3 expected = kControls[0] * (u * u * u) + kControls[1] * (3 * t * u * u) +
                             kControls[2] * (3 * t * t * u) + kControls[3] * (t * t * t);
    EXPECT_LT(Vector3::Distance(a[i], expected), 1e-5f) << "t = " << t;
    EXPECT_LT(Vector3::Distance(b[i], expected), 1e-5f) << "t = " << t;
  }
  EXPECT_EQ(a.front(), kControls[0]);
  EXPECT_EQ(a.back(), kControls[3]);
  EXPECT_EQ(route->gizmosPosition.size(), 5u);

  creator->reversePath = true;
  const std::vector<Vector3> reversed = creator->GetPath();
  ASSERT_EQ(reversed.size(), 5u);
  EXPECT_EQ(reversed.front(), kControls[3]);
  EXPECT_EQ(reversed[1], a[3]);
  EXPECT_TRUE(errors.empty());
}

TEST_F(BezierRouteTest, BadAuthoringIsReportedAndGivesNoPoints) {
  struct Case {
    int controls, count;
    const char* message;
  };
  for (const Case& c : {Case{4, 1, "numOfPoint 1"}, Case{4, 0, "numOfPoint 0"}, Case{3, 5, "has 3"}}) {
    errors.clear();
    auto* creator = engine::SceneObject::Create("Creator")->AddComponent<BizierPointCreator>();
    WithControls(creator);
    creator->controlPoints.resize(static_cast<std::size_t>(c.controls));
    creator->numOfPoint = c.count;
    EXPECT_TRUE(creator->GetPath().empty()) << c.message;
    ASSERT_EQ(errors.size(), 1u) << c.message;
    EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
  }
  auto* creator = WithControls(engine::SceneObject::Create("Creator")->AddComponent<BizierPointCreator>());
  engine::SceneObject::DestroyImmediate(&creator->controlPoints[2]->sceneObject());
  errors.clear();
  EXPECT_TRUE(creator->GetPath().empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("controlPoints[2] is missing"), std::string::npos) << errors.front();
}

}  // namespace
