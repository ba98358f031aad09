// A camera that draws into a texture: it draws only the layers of its mask, the main view leaves those
// layers out when its own mask says so, and an image naming the texture shows the picture upright.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_fixture.h"
#include "engine/ui/draw_list.h"

using namespace engine;
using render_test::ExpectColor;
using render_test::kHeight;
using render_test::Rgba;

namespace {

constexpr int kPreviewLayer = 31;

class CameraTargetTest : public render_test::RenderFixture {
 protected:
  /// Pixel at screen coordinates with the origin bottom-left, as the lists use.
  static Rgba Screen(const CpuImage& image, int x, int y) { return At(image, x, kHeight - 1 - y); }
};

TEST_F(CameraTargetTest, ATargetCameraDrawsItsLayersIntoATextureThatAnImageShowsUpright) {
  WriteAsset("Materials/Red", R"({"type": "Material", "color": "#FF0000FF", "unlit": true})");
  WriteAsset("Materials/Green", R"({"type": "Material", "color": "#00FF00FF", "unlit": true})");
  Camera* main = AddCamera({0, 0, -6}, {0, 0, 0});
  main->cullingMask = ~(1 << kPreviewLayer);
  AddShape("Scenery", MeshPrimitive::Box, {-2, -1.5f, 0}, {1, 1, 1}, "Materials/Red");
  MeshRenderer* model = AddShape("Model", MeshPrimitive::Box, {-2, 1.5f, 0}, {1, 1, 1}, "Materials/Green");
  model->sceneObject().SetLayer(kPreviewLayer);

  SceneObject* eye = SceneObject::Create("Preview Camera");
  eye->transform().SetPosition({0, 0, -6});
  eye->transform().LookAt({0, 0, 0});
  auto* preview = eye->AddComponent<Camera>();
  preview->targetTexture = "RenderTextures/Test";
  preview->targetWidth = preview->targetHeight = 64;
  preview->cullingMask = 1 << kPreviewLayer;
  preview->backgroundColor = Color(0, 0, 1, 1);
  EXPECT_EQ(Camera::main(), main) << "a camera drawing into a texture is never the main one";

  // The right half of the screen shows the texture; uv (0,0) is the image's top-left corner.
  ui::DrawList list;
  list.vertices = {{{160, 0, 0}, {0, 1}, 0xffffffffu},
                   {{320, 0, 0}, {1, 1}, 0xffffffffu},
                   {{320, 180, 0}, {1, 0}, 0xffffffffu},
                   {{160, 180, 0}, {0, 0}, 0xffffffffu}};
  list.indices = {0, 1, 2, 0, 2, 3};
  list.commands.push_back({{nullptr, "RenderTextures/Test"}, 0, 6, {}, false});
  renderer().SetUiBuilders([&list](int, int, ui::DrawList& out) { out = list; }, nullptr);
  const CpuImage image = Render();

  // The main view: the scenery, not the model on the preview layer.
  ExpectColor(AtWorld(image, {-2, -1.5f, -0.5f}), {255, 0, 0, 255});
  const Rgba where = AtWorld(image, {-2, 1.5f, -0.5f});
  EXPECT_LT(where.g, 200) << "the preview layer is left out of the main view";
  // In the texture (aspect 1) the model stands in the upper left quarter, the scenery is left out.
  const float halfHeight = 6 * 0.57735f;
  const int u = 160 + static_cast<int>((0.5f + 0.5f * -2 / halfHeight) * 160);
  const int above = static_cast<int>((0.5f + 0.5f * 1.5f / halfHeight) * 180);
  const int below = static_cast<int>((0.5f - 0.5f * 1.5f / halfHeight) * 180);
  ExpectColor(Screen(image, u, above), {0, 255, 0, 255}, 8);
  ExpectColor(Screen(image, u, below), {0, 0, 255, 255}, 8);
  ExpectColor(Screen(image, 310, 10), {0, 0, 255, 255}, 8);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, {""}), 0);
}

}  // namespace
