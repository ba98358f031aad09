/*
 * Whole frames are rendered from small scenes and checked against colours worked out by hand,
 * covering lighting, fog, blending order, placeholders, the sky and saving to PNG. Most tests
 * write their materials into the fixture's temporary asset folder, add a camera and shapes, then
 * render and sample. Materials are often unlit so that just one effect decides the pixel. Sky and
 * fog settings are changed through references from RenderSettings and have to be set before the
 * frame is drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/image_file.h"
#include "engine/render/render_fixture.h"

using namespace engine;
using render_test::ExpectColor;
using render_test::Rgba;

namespace {

class SceneRenderTest : public render_test::RenderFixture {};

int LinesContaining(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  // Counts lines, not occurrences: a line that holds the text twice still adds 1.
  for (const std::string& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

TEST_F(SceneRenderTest, SunLightsTheFaceTurnedToItAndAmbientTheRest) {
  WriteAsset("Materials/White", R"({"type": "Material"})");
  AddCamera({0, 2.5f, -4}, {0, 0, 0});
  AddSun({0, -1, 0});
  AddShape("Box", MeshPrimitive::Box, {0, 0, 0}, {2, 2, 2}, "Materials/White");
  const CpuImage image = Render();

  // Straight-down sun: the top takes ambient + sun, the front (facing the camera) ambient only.
  const Rgba top = AtWorld(image, {0, 1, 0.3f});
  // A point on the side towards the camera, whose normal is at right angles to the sun and so gets
  // no direct light.
  const Rgba front = AtWorld(image, {0, -0.3f, -1});
  EXPECT_GT(Brightness(top), Brightness(front) + 150);
  const Color a = RenderSettings::ambientColor();
  ExpectColor(front, {static_cast<int>(a.r * 0.8f * 255), static_cast<int>(a.g * 0.8f * 255),
                      static_cast<int>(a.b * 0.8f * 255), 255});
  EXPECT_EQ(front.a, 255);
}

TEST_F(SceneRenderTest, FogTintsFarObjectsTowardsTheFogColour) {
  WriteAsset("Materials/White", R"({"type": "Material", "unlit": true})");
  AddCamera({0, 0, 0}, {0, 0, 1});
  AddShape("Near", MeshPrimitive::Box, {1, 0, 6}, {1, 1, 1}, "Materials/White");
  AddShape("Far", MeshPrimitive::Box, {-15, 0, 90}, {15, 15, 1}, "Materials/White");
  // Set before Render(), with a clear zone up to 10 and full fog from 110, so the blend runs over
  // 100 units.
  RenderSettings::fog() = true;
  RenderSettings::fogColor() = Color(1, 0, 0);
  RenderSettings::fogStart() = 10;
  RenderSettings::fogEnd() = 110;
  const CpuImage image = Render();

  // The near box is inside the clear zone; the far one is about 80% of the way into the fog.
  ExpectColor(AtWorld(image, {1, 0, 5.5f}), {255, 255, 255, 255});
  const Vector3 farPoint{-15, 0, 89.5f};
  const Rgba far = AtWorld(image, farPoint);
  EXPECT_EQ(far.r, 255);
  // Fog goes by distance from the camera, which sits at the origin. The point is about 90.8 away,
  // so (110 - 90.8) / 100 leaves roughly 19% of the white, a green of about 49. Red stays at 255
  // because box and fog both have it in full.
  EXPECT_NEAR(far.g, 255 * (110 - farPoint.Magnitude()) / 100, 4);
  EXPECT_NEAR(far.b, far.g, 2);
}

TEST_F(SceneRenderTest, TransparentPanesBlendFarthestFirstOverOpaque) {
  WriteAsset("Materials/Red", R"({"type": "Material", "color": "#FF0000FF", "unlit": true})");
  WriteAsset("Materials/GreenGlass",
             R"({"type": "Material", "color": [0, 1, 0, 0.5], "unlit": true, "transparent": true})");
  WriteAsset("Materials/BlueGlass",
             R"({"type": "Material", "color": [0, 0, 1, 0.5], "unlit": true, "transparent": true})");
  AddCamera({0, 0, 0}, {0, 0, 1});
  // Made nearest first and opaque last, so creation order would give the wrong picture.
  AddShape("Green", MeshPrimitive::Quad, {0, 0, 2}, {1, 1, 1}, "Materials/GreenGlass");
  // This pane reaches 1 from the centre. The later sample at (0.9, 0.9, 3) crosses the green
  // pane's plane at 0.6, past its edge at 0.5, so only blue lies in front of the wall there.
  AddShape("Blue", MeshPrimitive::Quad, {0, 0, 3}, {2, 2, 1}, "Materials/BlueGlass");
  AddShape("Wall", MeshPrimitive::Box, {0, 0, 6}, {10, 10, 1}, "Materials/Red");
  // Blue at half over red gives (128, 0, 128); green at half over that gives (64, 128, 64). The
  // opposite order would leave blue, not green, as the strongest channel.
  const CpuImage image = Render();

  // Green over (blue over red): each pane keeps half of what is behind it.
  ExpectColor(AtWorld(image, {0, 0, 2}), {64, 128, 64, 255});
  // Outside the green pane: blue over red only.
  ExpectColor(AtWorld(image, {0.9f, 0.9f, 3}), {128, 0, 128, 255});
}

TEST_F(SceneRenderTest, MissingTextureAndMaterialShowPlaceholdersAndLogOncePerPath) {
  std::vector<std::string> errors;
  // The sink writes into the local vector by reference, so it has to be removed before the vector
  // goes away. Only error lines are kept.
  const int sink = Log::AddSink([&errors](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  WriteAsset("Materials/Lost", R"({"type": "Material", "texture": "Textures/nowhere", "unlit": true})");
  AddCamera({0, 0, 0}, {0, 0, 1});
  AddShape("Checker", MeshPrimitive::Quad, {-1.1f, 0, 3}, {2, 2, 1}, "Materials/Lost");
  AddShape("Pink", MeshPrimitive::Quad, {1.1f, 0, 3}, {2, 2, 1}, "Materials/NotThere");
  CpuImage image = Render();
  // The second frame meets the same missing files again and must add no further lines.
  image = Render();
  Log::RemoveSink(sink);

  EXPECT_EQ(LinesContaining(errors, "Textures/nowhere"), 1);
  EXPECT_EQ(LinesContaining(errors, "Materials/NotThere"), 1);
  // The checker: both magenta and black squares on the quad.
  int magenta = 0, black = 0;
  // The quad spans x -2.1 to -0.1, so this walk of about 36 samples stays on it and crosses
  // several squares.
  for (float x = -2.0f; x < -0.2f; x += 0.05f) {
    const Rgba c = AtWorld(image, {x, 0.3f, 3});
    magenta += c.r > 240 && c.g < 15 && c.b > 240;
    black += c.r < 15 && c.g < 15 && c.b < 15;
  }
  EXPECT_GT(magenta, 5);
  EXPECT_GT(black, 5);
  // A missing material gives plain magenta, unlike the checker used for a missing texture.
  ExpectColor(AtWorld(image, {1.1f, 0, 3}), {255, 0, 255, 255});
}

TEST_F(SceneRenderTest, SkyIsAGradientFromTopThroughHorizonToBottom) {
  RenderSettings::skyTopColor() = Color(0, 0, 1);
  RenderSettings::skyHorizonColor() = Color(1, 1, 1);
  RenderSettings::skyBottomColor() = Color(0, 1, 0);
  // A level camera puts the horizon in the middle row. The view does not reach straight up or
  // down, so the outer rows are only partly blended and are tested against limits rather than pure
  // colours.
  AddCamera({0, 0, 0}, {0, 0, 1}, 90);
  const CpuImage image = Render();

  const Rgba top = At(image, 160, 0), middle = At(image, 160, 90), bottom = At(image, 160, 179);
  ExpectColor(middle, {255, 255, 255, 255}, 12);
  // Up: blue wins over white; down: green wins.
  EXPECT_LT(top.r, 140);
  EXPECT_GT(top.b, 250);
  EXPECT_LT(bottom.r, 140);
  EXPECT_GT(bottom.g, 250);
  EXPECT_LT(bottom.b, 140);
}

TEST_F(SceneRenderTest, TexturedSkyWrapsTheMaterialTextureTopRowUp) {
  CpuImage sky;
  sky.Resize(2, 2);
  // Both texels of a row have the same colour, so only the vertical direction of the mapping
  // matters, not where the texture starts around the horizon.
  sky.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};  // red over blue
  std::string error;
  // The image is written before any asset goes into this folder, and writing a PNG does not create
  // missing directories.
  std::filesystem::create_directories(assets_.path() + "/Textures");
  ASSERT_TRUE(WritePngFile(assets_ / "Textures/sky.png", sky, error)) << error;
  WriteAsset("Materials/Sky", R"({"type": "Material", "texture": "Textures/sky", "unlit": true})");
  RenderSettings::skyMaterial() = AssetRef<Material>("Materials/Sky");
  // The wide view brings the top and bottom rows well into the red and blue halves, away from the
  // filtered seam at the horizon.
  AddCamera({0, 0, 0}, {0, 0, 1}, 120);
  const CpuImage image = Render();

  EXPECT_GT(At(image, 160, 0).r, 200);
  EXPECT_LT(At(image, 160, 0).b, 60);
  EXPECT_GT(At(image, 160, 179).b, 200);
  EXPECT_LT(At(image, 160, 179).r, 60);
}

TEST_F(SceneRenderTest, PngWrittenFromTheFrameReadsBackTheSamePixels) {
  WriteAsset("Materials/White", R"({"type": "Material"})");
  AddCamera({0, 1, -3}, {0, 0, 0});
  AddSun({0.3f, -1, 0.5f});
  AddShape("Box", MeshPrimitive::Box, {0, 0, 0}, {1, 1, 1}, "Materials/White");
  const CpuImage frame = Render();
  const std::string file = assets_ / "frame.png";
  // Saves the frame that Render() has just drawn, so no new frame comes between the two copies.
  ASSERT_TRUE(renderer().SavePng(file));

  CpuImage back;
  std::string error;
  ASSERT_TRUE(LoadPngFile(file, back, error)) << error;
  EXPECT_EQ(back.width, render_test::kWidth);
  EXPECT_EQ(back.height, render_test::kHeight);
  // PNG is lossless, so the bytes must match exactly, with no tolerance.
  EXPECT_TRUE(back.rgba == frame.rgba);

  // And a folder that does not exist is an error line naming the file, not a crash.
  EXPECT_FALSE(renderer().SavePng(assets_ / "no/such/dir/frame.png"));
  EXPECT_TRUE(logs.HasError({"no/such/dir/frame.png"}));
}

TEST_F(SceneRenderTest, WithoutCameraTheFrameStillDrawsAndSaysSoOnce) {
  const CpuImage image = Render();
  Render();
  EXPECT_TRUE(logs.Has(LogLevel::Warning, {"no enabled Camera"}));
  // The pixel is picked by screen position because AtWorld needs a main camera to project through,
  // and this scene has none.
  ExpectColor(At(image, 160, 90),
              {static_cast<int>(RenderSettings::skyHorizonColor().r * 255),
               static_cast<int>(RenderSettings::skyHorizonColor().g * 255),
               static_cast<int>(RenderSettings::skyHorizonColor().b * 255), 255},
              12);
}

}  // namespace
