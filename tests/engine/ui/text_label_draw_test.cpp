// World text labels: quads in metres, facing the main camera or keeping their own rotation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../store/log_capture.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template_reader.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_draw.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Fixture for labels drawn in the world, without a canvas. A test places a label and perhaps a
// camera, fills the list with BuildWorldDrawList, and measures the vertices along chosen axes.
// googletest constructs a new fixture for each test, so each one starts with its own Runtime and
// an empty list.
class TextLabelDrawTest : public ::testing::Test {
 protected:
  TextLabel* MakeLabel(Vector3 at, const std::string& text, float size = 0.5f) {
    SceneObject* o = SceneObject::Create("Label");
    o->transform().SetPosition(at);
    auto* label = o->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    return label;
  }
  Camera* MakeCamera(Vector3 at, Vector3 lookAt) {
    SceneObject* o = SceneObject::Create("Camera");
    o->transform().SetPosition(at);
    o->transform().LookAt(lookAt);
    return o->AddComponent<Camera>();
  }
  // Extent of the vertices along an axis through a point.
  std::pair<float, float> Extent(Vector3 origin, Vector3 axis) const {
    // Projects each vertex on the axis. The axis must have unit length for the result to be in
    // metres. With no vertices the inverted start values come back, so a caller should know that
    // something was drawn.
    float lo = 1e9f, hi = -1e9f;
    for (const DrawVertex& v : list.vertices) {
      const float d = Vector3::Dot(v.position - origin, axis);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    return {lo, hi};
  }

  Runtime rt;
  DrawList list;
};

TEST_F(TextLabelDrawTest, ABillboardFacesTheMainCameraAndIsSizedInMetres) {
  const Vector3 at{3, 2, 5};
  TextLabel* label = MakeLabel(at, "连接");
  // The camera looks down at the label from a slant on all three axes, so a quad left aligned with
  // the world axes would fail the plane check below.
  Camera* camera = MakeCamera({-4, 6, -3}, at);
  const Transform& eye = camera->transform();
  BuildWorldDrawList(list);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].alphaTexture);
  // Zero width stands for no clip rectangle.
  EXPECT_EQ(list.commands[0].clip.width, 0);
  // Two characters, one quad of four vertices for each.
  ASSERT_EQ(list.vertices.size(), 8u);
  const auto [nearest, farthest] = Extent(at, eye.forward());
  EXPECT_NEAR(nearest, 0, 1e-4f) << "in the plane facing the camera";
  EXPECT_NEAR(farthest, 0, 1e-4f);
  const auto [left, right] = Extent(at, eye.right());
  EXPECT_NEAR(left + right, 0, 0.05f) << "centred on the label";
  // Two characters one em wide at a font size of 0.5 m make 1 m. The tolerance allows for the
  // blank margin inside each glyph's cell.
  EXPECT_NEAR(right - left, 2 * 0.5f, 0.1f) << "two em-wide characters";
  const auto [bottom, top] = Extent(at, eye.up());
  EXPECT_GT(top - bottom, 0.3f);
  EXPECT_LT(top - bottom, 0.55f);
  // Reading direction follows the camera's right: the first character is on the left.
  EXPECT_LT(Vector3::Dot(list.vertices[0].position - at, eye.right()), 0);

  // Twice the scale, twice the size.
  label->transform().SetLocalScale({2, 2, 2});
  BuildWorldDrawList(list);
  const auto [l2, r2] = Extent(at, eye.right());
  EXPECT_NEAR(r2 - l2, 2 * (right - left), 0.01f);
}

TEST_F(TextLabelDrawTest, WithoutBillboardOrCameraALabelKeepsItsOwnRotation) {
  const Vector3 at{0, 1, 0};
  TextLabel* label = MakeLabel(at, "断线");
  label->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  const Transform& t = label->transform();
  // The order matters: the first pass runs before any camera exists, with billboard still on, and
  // the camera made in the second pass is never removed.
  for (bool withCamera : {false, true}) {
    SCOPED_TRACE(withCamera);
    if (withCamera) {
      label->billboard = false;
      MakeCamera({0, 1, -10}, at);
    }
    BuildWorldDrawList(list);
    ASSERT_EQ(list.vertices.size(), 8u);
    const auto [n, f] = Extent(at, t.forward());
    EXPECT_NEAR(n, 0, 1e-4f);
    EXPECT_NEAR(f, 0, 1e-4f);
    // The 90 degree turn puts the label's right axis along world z, which is also the camera's
    // viewing direction. Text turned to face the camera would have almost no extent here, so a
    // width of 1 m shows that the label kept its own rotation.
    const auto [l, r] = Extent(at, t.right());
    EXPECT_NEAR(r - l, 1.0f, 0.1f);
  }
  label->SetEnabled(false);
  // The list still holds the quads of the last pass, so this also checks that a build clears what
  // was there.
  BuildWorldDrawList(list);
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_TRUE(list.commands.empty());
}

TEST_F(TextLabelDrawTest, LabelsAreAuthoredByFieldNameAndBadSizesAreReported) {
  RegisterTypes();
  const auto j = nlohmann::json::parse(R"({"name": "Rider", "children": [{"name": "NameLabel",
      "components": [{"type": "TextLabel", "text": "Kodo", "fontSize": -1, "color": "#FF000080",
                      "alignment": "LowerCenter", "billboard": false}]}]})");
  std::unique_ptr<SceneObject> proto;
  std::unique_ptr<DataAsset> asset;
  std::string error;
  ASSERT_TRUE(BuildResource("Prefabs/Rider", "Prefabs/Rider.json", j, proto, asset, error)) << error;
  // Capturing starts after BuildResource, so the error about fontSize must come from instantiating
  // the label. The bad -1 is then replaced by 0.5.
  testing_support::LogCapture log;
  SceneObject* rider = Instantiate(*proto);
  ASSERT_NE(rider, nullptr);
  auto* label = rider->transform().Find("NameLabel")->GetComponent<TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(log.HasError({"TextLabel", "NameLabel", "fontSize"}));
  EXPECT_EQ(label->fontSize, 0.5f);
  EXPECT_EQ(label->alignment, TextAnchor::LowerCenter);
  EXPECT_FALSE(label->billboard);
  BuildWorldDrawList(list);
  ASSERT_FALSE(list.vertices.empty());
  // The template writes red, green, blue, alpha; the vertex packs alpha in the top byte and red in
  // the lowest. #FF000080 therefore becomes 0x800000FF.
  EXPECT_EQ(list.vertices[0].rgba, 0x800000FFu);
  // With billboard off and no rotation, world up is the text's own up. The 0.2 allowance leaves
  // room for glyph parts below the baseline.
  const auto [bottom, top] = Extent(label->transform().position(), Vector3::Up());
  EXPECT_GT(bottom, -0.2f) << "lower anchor: the text stands on the label's point";
  EXPECT_GT(top, 0.3f);
}

}  // namespace
