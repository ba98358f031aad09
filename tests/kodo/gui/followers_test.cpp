// UI elements kept over points of the world.
#include "kodo/gui/ui/transform_follower.h"

#include "kodo/gui/ui/name_plate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/camera/camera.h"
#include "engine/platform/screen.h"
#include "screen_fixture.h"

namespace {

using KodoExtension::UI::BasicFP;
using KodoExtension::UI::NamePlateFP;
using KodoExtension::UI::NamePlateUI;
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
    std::ofstream(assets_ / "Prefabs/Plate.json") << R"({"name": "Plate", "components": [
        {"type": "RectTransform", "sizeDelta": [180, 32]}, {"type": "NamePlateUI", "label": "Body/Name",
        "body": "Body", "offset": [0, 1, 0], "referenceDistance": 8, "minScale": 0.3, "hideDistance": 60,
        "nearDistance": 3}],
      "children": [{"name": "Body", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
    std::ofstream(assets_ / "Prefabs/Bot.json") << R"({"name": "Bot", "components": [
        {"type": "NamePlateFP", "followerTemplate": "Prefabs/Plate"}]})";
    camera = engine::SceneObject::Create("eye")->AddComponent<engine::Camera>();
    camera->fieldOfView = 90;
    followers = Make("Prefabs/Followers");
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
  engine::SceneObject* followers = nullptr;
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

// A bot's name plate: over the head, as large as near riders' up to the reference distance and smaller
// farther, down to its floor; hidden behind the camera, far away and right in front of the camera.
TEST_F(FollowersTest, NamePlateSitsOverTheHeadShrinksWithDistanceAndHidesBehindOrFar) {
  auto* bot = Make("Prefabs/Bot")->GetComponent<NamePlateFP>();
  ASSERT_NE(bot, nullptr);
  bot->transform().SetPosition({0, -1, 10});
  bot->SetText("Mika");
  NamePlateUI* plate = bot->Follower();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->label->text, "Mika");
  const struct {
    engine::Vector3 at;
    bool shown;
    float scale;
  } cases[] = {
      {{0, -1, 4}, true, 1},     {{0, -1, 8}, true, 1},     {{0, -1, 16}, true, 0.5f},
      {{0, -1, 20}, true, 0.4f}, {{0, -1, 50}, true, 0.3f},  // at its floor
      {{0, -1, 70}, false, 0},   {{0, -1, -10}, false, 0},   // far; behind the camera
      {{0, -1, 0.1f}, false, 0}, {{40, -1, 10}, false, 0},   // in the eye's plane; off screen
      {{0, -1, 2}, false, 0},                                // between the camera and the player
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.z);
    bot->transform().SetPosition(c.at);
    rt.Frame(screen_test::kStep);
    EXPECT_EQ(plate->IsShown(), c.shown);
    EXPECT_EQ(plate->body->activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(plate->transform().localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(At(*plate).x, 0, 0.05f);
    EXPECT_NEAR(At(*plate).y, 0, 0.05f) << "the anchor is the head, one metre over the rider";
  }
}

// A respawn moves the rider (and may give it a fresh plate from the pool): the plate is where the
// rider is and as large as the distance says, never larger than before.
TEST_F(FollowersTest, NamePlateFollowsARespawnWithoutGrowing) {
  auto* bot = Make("Prefabs/Bot")->GetComponent<NamePlateFP>();
  ASSERT_NE(bot, nullptr);
  bot->SetText("Mika");
  bot->transform().SetPosition({2, -1, 16});
  rt.Frame(screen_test::kStep);
  NamePlateUI* plate = bot->Follower();
  ASSERT_NE(plate, nullptr);
  const float before = plate->transform().localScale().x;
  EXPECT_NEAR(before, 0.5f, 0.01f);
  plate->ScaleUp();  // a tween left running on the old plate
  bot->RespawnFollower();
  bot->SetText("Mika");
  bot->transform().SetPosition({-2, -1, 16});
  for (int i = 0; i < 30; ++i) rt.Frame(screen_test::kStep);
  NamePlateUI* now = bot->Follower();
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(now->IsShown());
  EXPECT_NEAR(now->transform().localScale().x, before, 1e-4f);
  EXPECT_NEAR(At(*now).x, -2.0f / (16 * 0.5625f) * 360, 0.05f);  // aspect 720 / 1280
  EXPECT_EQ(now->label->text, "Mika");
}

// The player's own plate is kept away: none is spawned.
TEST_F(FollowersTest, AHiddenNamePlateIsNeverSpawned) {
  auto* own = Make("Prefabs/Bot")->GetComponent<NamePlateFP>();
  ASSERT_NE(own, nullptr);
  own->shown = false;
  own->SetText("Ana");
  rt.Frame(screen_test::kStep);
  std::vector<NamePlateUI*> plates;
  ASSERT_NE(followers, nullptr);
  followers->GetComponentsInChildren(plates, true);
  EXPECT_TRUE(plates.empty());
}

TEST(FollowerAngle, FromTheXAxisInDegrees) {
  EXPECT_NEAR(TransformFollowerUI::GetRightZAngle({0, 1, 0}), 90, 1e-3f);
  EXPECT_NEAR(TransformFollowerUI::GetRightZAngle({-1, 0, 5}), 180, 1e-3f);
  EXPECT_NEAR(TransformFollowerUI::GetRightZAngle({1, -1, 0}), -45, 1e-3f);
}

}  // namespace
