/*
 * Checks how the renderer groups shapes into draw calls, mostly through its frame statistics, with
 * a few pixels read back to show that the shapes really appear. The sky counts as one draw call
 * and one triangle, and a box as 12 triangles, which is where the sums in these tests come from.
 * Static shapes are batched by material and keep the place they were first drawn at, while small
 * moving boxes are merged again for each frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_fixture.h"

using namespace engine;
using render_test::Rgba;

namespace {

class BatchingTest : public render_test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    // Unlit, so a pixel shows the material's own colour: 0x80 reads back as 128.
    WriteAsset("Materials/Stone", R"({"type": "Material", "color": "#808080FF", "unlit": true})");
    WriteAsset("Materials/Moss", R"({"type": "Material", "color": "#00FF00FF", "unlit": true})");
  }
  void Look() { AddCamera({0, 20, -30}, {0, 0, 10}); }

  /// A row of boxes along x at z = 10, `count` of them, each material in turn.
  void Row(int count, bool isStatic, std::initializer_list<const char*> materials) {
    int i = 0;
    for (; i < count; ++i) {
      const char* m = materials.begin()[i % materials.size()];
      // Centres are 1.5 apart, leaving gaps of 0.5. With 24 boxes x runs from -18 to 16.5, and box
      // 12 stands at x = 0.
      AddShape("Box", MeshPrimitive::Box, {static_cast<float>(i - count / 2) * 1.5f, 0, 10}, {1, 1, 1}, m,
               isStatic);
    }
  }
};

TEST_F(BatchingTest, StaticRenderersOfOneMaterialDrawInOneCall) {
  struct Case {
    int boxes;
    bool isStatic;
    std::initializer_list<const char*> materials;
    int meshDraws;
  };
  // Sky + meshes; shadows are off, so nothing else draws. Small moving boxes merge per frame.
  const Case cases[] = {{24, true, {"Materials/Stone"}, 1},
                        {24, true, {"Materials/Stone", "Materials/Moss"}, 2},
                        {24, false, {"Materials/Stone"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.boxes) + (c.isStatic ? " static, " : " moving, ") +
                 std::to_string(c.materials.size()) + " materials");
    // A fresh runtime for each case keeps the shapes of the previous one out of the counts.
    Runtime local;
    Renderer& r = Quiet(Renderer::Of(local));
    Look();
    Row(c.boxes, c.isStatic, c.materials);
    ASSERT_TRUE(r.RenderFrame(render_test::kWidth, render_test::kHeight));
    EXPECT_EQ(r.stats().drawCalls, 1 + c.meshDraws);
    EXPECT_EQ(r.stats().triangles, 1 + c.boxes * 12);
    CpuImage image;
    ASSERT_TRUE(r.ReadPixels(image));
    // The boxes are there, batched or not.
    const Rgba middle = AtWorld(image, {0, 0.5f, 10});
    // Holds for both materials, grey with 128 in each channel and green with no red or blue.
    EXPECT_EQ(middle.r, middle.b);
    EXPECT_TRUE(middle.g == 128 || middle.g == 255) << middle.g;
  }
}

TEST_F(BatchingTest, StaticRendererThatMovesStaysAndIsReportedOnce) {
  Look();
  MeshRenderer* box = AddShape("Crate", MeshPrimitive::Box, {0, 0, 10}, {2, 2, 2}, "Materials/Moss", true);
  CpuImage image = Render();
  const Rgba before = AtWorld(image, {0, 0, 9});
  box->transform().SetPosition({6, 0, 10});
  Render();
  box->transform().SetPosition({8, 0, 10});
  image = Render();

  EXPECT_EQ(AtWorld(image, {0, 0, 9}).g, before.g);
  EXPECT_EQ(before.g, 255);
  int lines = 0;
  // Added after the first two moves, so it counts only what the third one logs. The warning from
  // before is looked up in logs instead.
  const int sink =
      Log::AddSink([&lines](LogLevel, std::string_view l) { lines += l.find("Crate") != l.npos; });
  box->transform().SetPosition({9, 0, 10});
  Render();
  Log::RemoveSink(sink);
  EXPECT_TRUE(logs.Has(LogLevel::Warning, {"'Crate'", "static"}));
  EXPECT_EQ(lines, 0);
}

TEST_F(BatchingTest, BatchFollowsMembersJoiningAndLeaving) {
  Look();
  Row(4, true, {"Materials/Stone"});
  MeshRenderer* extra = AddShape("Extra", MeshPrimitive::Box, {0, 3, 10}, {1, 1, 1}, "Materials/Stone", true);
  Render();
  EXPECT_EQ(renderer().stats().triangles, 1 + 5 * 12);
  extra->SetEnabled(false);
  CpuImage image = Render();
  EXPECT_EQ(renderer().stats().triangles, 1 + 4 * 12);
  EXPECT_EQ(renderer().stats().drawCalls, 2);
  // The box has already left its batch by being disabled, so destroying it must not take away
  // another 12 triangles.
  SceneObject::DestroyImmediate(&extra->sceneObject());
  Render();
  EXPECT_EQ(renderer().stats().triangles, 1 + 4 * 12);
}

TEST_F(BatchingTest, StaticRendererGivenAnotherMaterialMovesToThatBatch) {
  Look();
  Row(6, true, {"Materials/Stone"});
  // The slab's top is at -1 + 0.25 = -0.75, and the sampled point lies on it in front of the row.
  MeshRenderer* ground =
      AddShape("Ground", MeshPrimitive::Box, {0, -1, 10}, {40, 0.5f, 40}, "Materials/Stone", true);
  CpuImage image = Render();
  EXPECT_EQ(AtWorld(image, {0, -0.75f, 0}).g, 128);
  ground->material = AssetRef<Material>("Materials/Moss");
  image = Render();
  EXPECT_EQ(AtWorld(image, {0, -0.75f, 0}).g, 255);
  EXPECT_EQ(AtWorld(image, {0, -0.75f, 0}).r, 0);
  // The sky, the six boxes still in Stone, and the ground alone in Moss.
  EXPECT_EQ(renderer().stats().drawCalls, 3);
  EXPECT_EQ(renderer().stats().triangles, 1 + 7 * 12);
}

TEST_F(BatchingTest, ShapesOutsideTheViewAreCulled) {
  Look();
  AddShape("InView", MeshPrimitive::Sphere, {0, 0, 10}, {1, 1, 1}, "Materials/Moss");
  AddShape("Behind", MeshPrimitive::Sphere, {0, 20, -40}, {1, 1, 1}, "Materials/Moss");
  AddShape("FarLeft", MeshPrimitive::Cylinder, {-200, 0, 10}, {1, 1, 1}, "Materials/Moss");
  AddShape("StaticBehind", MeshPrimitive::Ramp, {0, 20, -45}, {1, 1, 1}, "Materials/Stone", true);
  Render();
  EXPECT_EQ(renderer().stats().visible, 1);
  // The static shape behind the camera is counted as culled along with the two moving ones.
  EXPECT_EQ(renderer().stats().culled, 3);
  EXPECT_EQ(renderer().stats().drawCalls, 2);
}

TEST_F(BatchingTest, WarmFramesAllocateNothingAndGrowNoBuffers) {
  Look();
  Row(30, true, {"Materials/Stone", "Materials/Moss"});
  Row(10, false, {"Materials/Moss"});
  // The first two frames may build batches and grow buffers; from the third on, what they left
  // must be enough, even for the moving row.
  Render();
  Render();
  for (int i = 0; i < 3; ++i) {
    Render();
    EXPECT_EQ(renderer().stats().allocations, 0u);
    EXPECT_EQ(renderer().stats().bufferGrowths, 0);
    EXPECT_EQ(renderer().stats().textureUploads, 0);
  }
}

}  // namespace
