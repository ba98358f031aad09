// UI elements kept over points of the world.
#include "kodo/gui/ui/transform_follower.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/instantiate.h"
#include "engine/camera/camera.h"
#include "engine/platform/screen.h"
#include "screen_fixture.h"

namespace {

using KodoExtension::UI::BasicFP;
using KodoExtension::UI::TransformFollowerUI;

// A 720 x 1280 screen canvas whose full-screen parent holds the followers; the camera at the origin
// looks along +Z with a 90° view, so at depth 10 the view is 20 units high.
class FollowersTest : public screen_test::ScreenFixture {
 protected:
  FollowersTest() {
    engine::Screen::Reset();
    std::filesystem::create_directories(assets_ / "Prefabs");
    std::ofstream(assets_ / "Prefabs/Name.json")
        << R"({"name": "Name", "components": [{"type": "RectTransform",
        "sizeDelta": [120, 40]}, {"type": "TransformFollowerUI"}]})";
    std::ofstream(assets_ / "Prefabs/Followers.json")
        << R"({"name": "Followers", "components": [{"type": "Canvas"},
        {"type": "RectTransform"}, {"type": "TransformFollowerManager", "worldFollowerParent": "Parent"}],
      "children": [{"name": "Parent", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]})";
    std::ofstream(assets_ / "Prefabs/Rider.json")
        << R"({"name": "Rider", "components": [{"type": "BasicFP", "followerTemplate": "Prefabs/Name"}]})";
    camera = engine::SceneObject::Create("eye")->AddComponent<engine::Camera>();
    camera->fieldOfView = 90;
    Make("Prefabs/Followers");
    rider = Make("Prefabs/Rider")->GetComponent<BasicFP>();
  }
  ~FollowersTest() override { engine::Screen::Reset(); }
  engine::SceneObject* Make(const std::string& path) {
    engine::SceneObject* proto = engine::Resources::Get().LoadTemplate(path);
    EXPECT_NE(proto, nullptr) << path;
    return proto ? engine::Instantiate(*proto) : nullptr;
  }
  static engine::Vector2 At(const TransformFollowerUI& f) { return f.rect->anchoredPosition; }

  engine::Camera* camera = nullptr;
  BasicFP* rider = nullptr;
};

TEST_F(FollowersTest, FollowerStaysOverItsMovingTargetAndHidesWithIt) {
  ASSERT_NE(rider, nullptr);
  rider->transform().SetPosition({0, 0, 10});
  TransformFollowerUI* name = rider->Follower();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(rider->Follower(), name) << "one follower per point";
  EXPECT_NEAR(At(*name).x, 0, 0.05f);
  EXPECT_NEAR(At(*name).y, 0, 0.05f);
  rider->transform().SetPosition({0, 5, 10});  // a quarter of the view up
  rt.Frame(screen_test::kStep);
  EXPECT_NEAR(At(*name).y, 320, 0.05f);

  rider->SetEnabled(false);
  EXPECT_FALSE(name->sceneObject().activeSelf());
  rider->SetEnabled(true);
  EXPECT_TRUE(name->sceneObject().activeSelf());
}

TEST_F(FollowersTest, FixedFollowerKeepsTheCapturedPointAndNoTargetSitsAtItsFixedPlace) {
  ASSERT_NE(rider, nullptr);
  rider->transform().SetPosition({0, 5, 10});
  TransformFollowerUI* name = rider->Follower();
  ASSERT_NE(name, nullptr);
  name->notFollowByTransform = true;
  rider->transform().SetPosition({0, -5, 10});
  rt.Frame(screen_test::kStep);
  EXPECT_NEAR(At(*name).y, 320, 0.05f);
  name->notFollowByTransform = false;
  name->SetFollowTarget(nullptr);
  rt.Frame(screen_test::kStep);
  EXPECT_NEAR(At(*name).x, 100, 1e-4f);
  EXPECT_NEAR(At(*name).y, 100, 1e-4f);
}

TEST_F(FollowersTest, RespawnGivesAFreshFollowerAndDestroyRecyclesIt) {
  ASSERT_NE(rider, nullptr);
  TransformFollowerUI* first = rider->Follower();
  ASSERT_NE(first, nullptr);
  rider->RespawnFollower();
  EXPECT_NE(rider->Follower(), nullptr);
  rider->DestroyFollower();
  EXPECT_FALSE(first->sceneObject().activeInHierarchy());
}

TEST(FollowerAngle, FromTheXAxisInDegrees) {
  EXPECT_NEAR(TransformFollowerUI::GetRightZAngle({0, 1, 0}), 90, 1e-3f);
  EXPECT_NEAR(TransformFollowerUI::GetRightZAngle({-1, 0, 5}), 180, 1e-3f);
  EXPECT_NEAR(TransformFollowerUI::GetRightZAngle({1, -1, 0}), -45, 1e-3f);
}

}  // namespace
