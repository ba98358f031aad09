/*
 * Small, movable renderers that share a material should be merged into one draw call without
 * changing the picture. The tests place shapes, render, and compare the renderer's counters with
 * the expected merging, then sample pixels to see that every shape is still where it belongs.
 * Scenes that are compared with each other get a Runtime and renderer of their own, so objects and
 * counters do not carry over. Other tests change one scene between frames to check that batches
 * follow moves, disabling and destruction, and that they settle without further allocation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/detail/dynamic_batches.h"
#include "engine/render/render_fixture.h"

using namespace engine;
using render_test::ExpectColor;
using render_test::Rgba;

namespace {

class DynamicBatchingTest : public render_test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked again here
    // before going on without a window.
    if (IsSkipped()) return;
    // Paint is unlit, so a renderer's tint reaches the screen unchanged and can be compared
    // exactly; Clay is lit and serves the shading and shadow scenes.
    WriteAsset("Materials/Paint", R"({"type": "Material", "unlit": true})");
    WriteAsset("Materials/Clay", R"({"type": "Material", "color": "#C0C0C0FF"})");
    WriteAsset("Materials/Glass", R"({"type": "Material", "color": [1, 1, 1, 0.5], "transparent": true})");
  }

  /// Writes a flat grid of `side` x `side` vertices, 2 m across, facing -z.
  void WriteGrid(const std::string& path, int side) {
    std::string vertices, triangles;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // The side must be at least 2, or this divides by zero. A side of 4 gives a step of 2/3
        // and vertices at -1, -1/3, 1/3 and 1.
        const float step = 2.0f / static_cast<float>(side - 1);
        vertices += (vertices.empty() ? "[" : ", [") + std::to_string(-1 + x * step) + ", " +
                    std::to_string(-1 + y * step) + ", 0]";
        // The last column and the last row start no cell, so side x side vertices give (side - 1)
        // x (side - 1) cells of two triangles.
        if (x + 1 < side && y + 1 < side) {
          // The corners are a, b to its right, c above it and d above b. With side 4 the first
          // cell has a = 0, b = 1, c = 4, d = 5 and yields the triangles 0, 4, 5 and 0, 5, 1.
          const int a = y * side + x, b = a + 1, c = a + side, d = c + 1;
          triangles += (triangles.empty() ? "" : ", ") + std::to_string(a) + ", " + std::to_string(c) + ", " +
                       std::to_string(d) + ", " + std::to_string(a) + ", " + std::to_string(d) + ", " +
                       std::to_string(b);
        }
      }
    }
    WriteAsset(path,
               R"({"type": "Mesh", "vertices": [)" + vertices + "], \"triangles\": [" + triangles + "]}");
  }
};

TEST_F(DynamicBatchingTest, SmallMovingRenderersOfOneMaterialDrawInOneCallWhereTheyStand) {
  AddCamera({0, 0, -12}, {0, 0, 0});
  // Taken while the scene holds only the camera, as the reference for the gaps between the boxes.
  const CpuImage sky = Render();
  // Fifteen boxes in three rows, each turned its own way and tinted its own colour.
  const Rgba tints[] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 15; ++i) {
    // The remainder picks the column and the integer division the row: box 7 is column 2 of row 1
    // and lands at (0, 0, 0).
    const Vector3 at{static_cast<float>(i % 5) * 2.5f - 5, static_cast<float>(i / 5) * 2.5f - 2.5f, 0};
    MeshRenderer* r = AddShape("Box", MeshPrimitive::Box, at, {1, 1, 1}, "Materials/Paint");
    r->transform().SetRotation(Quaternion::Euler(0, static_cast<float>(i) * 6, static_cast<float>(i) * 4));
    const Rgba t = tints[i % 5];
    r->color = {t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, 1};
    boxes.push_back(r);
  }

  // The second pass moves every box up, so a batch that kept last frame's vertices would show the
  // boxes at their old height.
  for (const float lift : {0.0f, 1.2f}) {
    SCOPED_TRACE("lifted by " + std::to_string(lift));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Vector3 at{static_cast<float>(i % 5) * 2.5f - 5, static_cast<float>(i / 5) * 2.5f - 2.5f + lift,
                       0};
      boxes[i]->transform().SetPosition(at);
    }
    const CpuImage image = Render();
    EXPECT_EQ(renderer().stats().drawCalls, 2);  // sky and the batch
    EXPECT_EQ(renderer().stats().dynamicBatches, 1);
    EXPECT_EQ(renderer().stats().dynamicBatchedRenderers, 15);
    // One triangle for the sky and 12 per box, 181 in all.
    EXPECT_EQ(renderer().stats().triangles, 1 + 15 * 12);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      SCOPED_TRACE("box " + std::to_string(i));
      const Vector3 at = boxes[i]->transform().position();
      // A point half an edge from the centre lies in or on a unit box however it is turned, so
      // this pixel has to show the box.
      ExpectColor(AtWorld(image, at - Vector3{0, 0, 0.5f}), tints[i % 5]);
      // Between the boxes: nothing was drawn there.
      const Vector3 between = at + Vector3{1.25f, 0, 0};
      ExpectColor(AtWorld(image, between), AtWorld(sky, between));
    }
  }
}

TEST_F(DynamicBatchingTest, MergedRenderersShadeAndCastShadowsAsWhenDrawnAlone) {
  // The same lit, shadowed scene twice: all boxes of one material (merged), then each with a material
  // of its own (drawn alone). Turned, stretched and mirrored placements must come out the same.
  for (int i = 0; i < 6; ++i)
    WriteAsset("Materials/Clay" + std::to_string(i), R"({"type": "Material", "color": "#C0C0C0FF"})");
  struct Look {
    Vector3 at, scale, euler;
  };
  // The third and fourth placements have one negative scale each, which flips the triangle
  // winding; merging has to make up for that or their faces turn inside out.
  const Look looks[] = {
      {{-3, 1, 0}, {1, 1, 1}, {0, 30, 0}},          {{-1, 1.5f, 1}, {0.6f, 2, 0.6f}, {20, 0, 10}},
      {{1, 1, 0}, {-1, 1, 1}, {0, -25, 0}},         {{3, 1.2f, -1}, {1, -0.5f, 1.5f}, {0, 45, 30}},
      {{-2, 1, -3}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}}, {{2, 2, 2}, {1, 1, 1}, {45, 45, 0}}};
  // In all three arrays slot 0 holds the merged pass and slot 1 the pass with separate materials.
  std::vector<Rgba> seen[2];
  int shadowDraws[2] = {0, 0}, batches[2] = {0, 0};
  for (const bool merged : {true, false}) {
    SCOPED_TRACE(merged ? "merged" : "alone");
    Runtime local;
    AddCamera({0, 7, -9}, {0, 0.5f, 0});
    AddSun({0.3f, -1, 0.4f}, 1, true);
    // The ground is static, so it stays out of the dynamic batch even when it shares the boxes'
    // material.
    AddShape("Ground", MeshPrimitive::Box, {0, -0.5f, 0}, {20, 1, 20}, "Materials/Clay", true);
    for (int i = 0; i < 6; ++i) {
      MeshRenderer* r =
          AddShape("Box", i % 2 ? MeshPrimitive::Cylinder : MeshPrimitive::Box, looks[i].at, looks[i].scale,
                   merged ? "Materials/Clay" : "Materials/Clay" + std::to_string(i));
      r->transform().SetRotation(Quaternion::Euler(looks[i].euler.x, looks[i].euler.y, looks[i].euler.z));
    }
    // The fixture's Render() draws the fixture's own runtime, so the local one is rendered and
    // read back directly.
    Renderer& r = Quiet(Renderer::Of(local));
    ASSERT_TRUE(r.RenderFrame(render_test::kWidth, render_test::kHeight));
    shadowDraws[merged ? 0 : 1] = r.stats().shadowDrawCalls;
    batches[merged ? 0 : 1] = r.stats().dynamicBatches;
    CpuImage image;
    ASSERT_TRUE(r.ReadPixels(image));
    // A sample every 6 pixels gives 54 x 30 = 1620 per pass, always in the same order, so equal
    // positions in the two vectors are the same pixel.
    for (int y = 0; y < render_test::kHeight; y += 6) {
      for (int x = 0; x < render_test::kWidth; x += 6) seen[merged ? 0 : 1].push_back(At(image, x, y));
    }
  }
  EXPECT_EQ(batches[0], 1);
  EXPECT_EQ(batches[1], 0);
  EXPECT_EQ(shadowDraws[0], 2);  // the ground's batch and every box at once
  EXPECT_EQ(shadowDraws[1], 2);  // the box casters are merged whatever their materials
  // Placed on the CPU rather than in the shader, a vertex may round differently and move an edge pixel;
  // a wrong winding or normal would change whole faces.
  int differing = 0;
  for (std::size_t i = 0; i < seen[0].size(); ++i) {
    const Rgba a = seen[0][i], b = seen[1][i];
    differing += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
  }
  // With 1620 samples this allows 8 that differ by more than 2 in some channel.
  EXPECT_LE(differing, static_cast<int>(seen[0].size() / 200))
      << "of " << seen[0].size() << " sampled pixels";
}

TEST_F(DynamicBatchingTest, MergedCastersShadowTheGroundUnderEachOfThem) {
  AddCamera({0, 8, -8}, {0, 0, 0});
  // The sun shines almost straight down, so each shadow falls right beneath its roof.
  AddSun({0, -1, 0.001f}, 1, true);
  AddShape("Ground", MeshPrimitive::Box, {0, -0.5f, 0}, {20, 1, 20}, "Materials/Clay", true);
  for (int i = 0; i < 5; ++i) {
    // The roofs stand 2 apart and are 1.2 wide, which leaves lit strips of 0.8 between their
    // shadows; x + 1 is the middle of such a strip. The camera sees the ground under a roof
    // because its sight line passes height 2.5 at z = -2.5, in front of the roof's edge at -0.6.
    AddShape("Roof", MeshPrimitive::Box, {static_cast<float>(i) * 2 - 4, 2.5f, 0}, {1.2f, 0.3f, 1.2f},
             "Materials/Paint");
  }
  const CpuImage image = Render();
  EXPECT_EQ(renderer().stats().shadowDrawCalls, 2);  // the ground and all roofs at once
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("roof " + std::to_string(i));
    const float x = static_cast<float>(i) * 2 - 4;
    EXPECT_LT(Brightness(AtWorld(image, {x, 0, 0})), Brightness(AtWorld(image, {x + 1, 0, 0})) - 100);
  }
}

TEST_F(DynamicBatchingTest, RenderersThatCannotMergeDrawAlone) {
  // 21 x 21 makes 441 vertices and 4 x 4 makes 16, one on each side of the batching limit.
  WriteGrid("Meshes/Big", 21);
  WriteGrid("Meshes/Small", 4);
  struct Case {
    const char* what;
    const char* mesh;  // nullptr: a box
    const char* material;
    Color tint;
    // How many of the six renderers should merge: 6 if the other three join the paint boxes, 3 if
    // they stay out.
    int batched;
  };
  // Three of a kind beside three boxes of plain paint, which always merge.
  const Case cases[] = {
      {"small file meshes", "Meshes/Small", "Materials/Paint", Color::White(), 6},
      {"meshes over the vertex limit", "Meshes/Big", "Materials/Paint", Color::White(), 3},
      {"transparent ones", nullptr, "Materials/Glass", Color::White(), 3},
      {"tints the vertex colour cannot hold", nullptr, "Materials/Paint", Color{2, 1, 1, 1}, 3},
  };
  // Ties the big grid to the limit: should kMaxVertices grow to 441 or more, this stops the test
  // instead of letting the case lose its meaning.
  ASSERT_GT(21u * 21u, DynamicBatches::kMaxVertices);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime local;
    AddCamera({0, 0, -12}, {0, 0, 0});
    for (int i = 0; i < 3; ++i) {
      AddShape("Paint", MeshPrimitive::Box, {static_cast<float>(i) * 2.5f - 2.5f, 2, 0}, {1, 1, 1},
               "Materials/Paint");
      MeshRenderer* r = AddShape("Other", MeshPrimitive::Box, {static_cast<float>(i) * 2.5f - 2.5f, -2, 0},
                                 {1, 1, 1}, c.material);
      // Were the box drawn instead of this mesh, the over-limit case would merge all six and fail.
      if (c.mesh) r->GetComponent<MeshFilter>()->mesh = c.mesh;
      r->color = c.tint;
    }
    Renderer& r = Quiet(Renderer::Of(local));
    ASSERT_TRUE(r.RenderFrame(render_test::kWidth, render_test::kHeight));
    EXPECT_EQ(r.stats().dynamicBatches, 1);
    EXPECT_EQ(r.stats().dynamicBatchedRenderers, c.batched);
    // The sky and the one batch, plus a call for each renderer left out: 2 calls when all six
    // merge, 5 when only three do.
    EXPECT_EQ(r.stats().drawCalls, 2 + (6 - c.batched));
    EXPECT_EQ(r.stats().visible, 6);
  }
}

TEST_F(DynamicBatchingTest, ALoneRendererOfItsMaterialIsNotCopied) {
  AddCamera({0, 0, -12}, {0, 0, 0});
  AddShape("A", MeshPrimitive::Box, {-2, 0, 0}, {1, 1, 1}, "Materials/Paint");
  AddShape("B", MeshPrimitive::Box, {2, 0, 0}, {1, 1, 1}, "Materials/Clay");
  Render();
  EXPECT_EQ(renderer().stats().dynamicBatches, 0);
  // The sky and two single boxes; a batch needs at least two renderers of one material.
  EXPECT_EQ(renderer().stats().drawCalls, 3);
}

TEST_F(DynamicBatchingTest, DisabledOrDestroyedRendererLeavesTheBatchTheSameFrame) {
  AddCamera({0, 0, -12}, {0, 0, 0});
  const CpuImage sky = Render();
  MeshRenderer* left = AddShape("Left", MeshPrimitive::Box, {-3, 0, 0}, {1, 1, 1}, "Materials/Paint");
  AddShape("Middle", MeshPrimitive::Box, {0, 0, 0}, {1, 1, 1}, "Materials/Paint");
  MeshRenderer* right = AddShape("Right", MeshPrimitive::Box, {3, 0, 0}, {1, 1, 1}, "Materials/Paint");
  CpuImage image = Render();
  ExpectColor(AtWorld(image, {-3, 0, -0.5f}), {255, 255, 255, 255});
  EXPECT_EQ(renderer().stats().dynamicBatchedRenderers, 3);

  // Two of the three remain, which is still enough for a batch.
  left->SetEnabled(false);
  image = Render();
  ExpectColor(AtWorld(image, {-3, 0, -0.5f}), AtWorld(sky, {-3, 0, -0.5f}));
  ExpectColor(AtWorld(image, {3, 0, -0.5f}), {255, 255, 255, 255});
  EXPECT_EQ(renderer().stats().dynamicBatchedRenderers, 2);
  EXPECT_EQ(renderer().stats().triangles, 1 + 2 * 12);

  // The right-hand pointer is dead from here on. With the left box still disabled only the middle
  // one is left, so it is drawn by itself and the batch count drops to 0.
  SceneObject::DestroyImmediate(&right->sceneObject());
  image = Render();
  ExpectColor(AtWorld(image, {3, 0, -0.5f}), AtWorld(sky, {3, 0, -0.5f}));
  ExpectColor(AtWorld(image, {0, 0, -0.5f}), {255, 255, 255, 255});
  EXPECT_EQ(renderer().stats().dynamicBatches, 0);
  EXPECT_EQ(renderer().stats().drawCalls, 2);

  // Enabling the left box again gives the middle one a partner, and the batch comes back in the
  // same frame.
  left->SetEnabled(true);
  image = Render();
  ExpectColor(AtWorld(image, {-3, 0, -0.5f}), {255, 255, 255, 255});
  EXPECT_EQ(renderer().stats().dynamicBatchedRenderers, 2);
}

TEST_F(DynamicBatchingTest, WarmFramesOfMovingBatchesAllocateNothingAndGrowNoBuffers) {
  AddCamera({0, 6, -14}, {0, 0, 0});
  AddSun({0.2f, -1, 0.3f}, 1, true);
  AddShape("Ground", MeshPrimitive::Box, {0, -0.5f, 0}, {30, 1, 30}, "Materials/Clay", true);
  std::vector<Transform*> movers;
  // Material follows odd and even while shape follows multiples of 3, so both batches of 20 mix
  // boxes and spheres.
  for (int i = 0; i < 40; ++i) {
    const auto shape = i % 3 ? MeshPrimitive::Box : MeshPrimitive::Sphere;
    movers.push_back(
        &AddShape("Mover", shape, {}, {0.5f, 0.5f, 0.5f}, i % 2 ? "Materials/Paint" : "Materials/Clay")
             ->transform());
  }
  for (int frame = 0; frame < 6; ++frame) {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      // 40 steps of 0.157 spread the movers round a full circle, and each frame turns them by
      // another 0.3 radians, so all vertices must be rebuilt.
      const float a = static_cast<float>(frame) * 0.3f + static_cast<float>(i) * 0.157f;
      movers[i]->SetPosition({std::cos(a) * 6, 1 + std::sin(a * 3), std::sin(a) * 6});
      movers[i]->SetRotation(Quaternion::Euler(0, a * 57, 0));
    }
    Render();
    EXPECT_EQ(renderer().stats().dynamicBatches, 2);
    EXPECT_EQ(renderer().stats().dynamicBatchedRenderers, 40);
    // The first two frames may still allocate and grow buffers; from the third on both counters
    // must stay at zero.
    if (frame < 2) continue;
    SCOPED_TRACE("warm frame " + std::to_string(frame));
    EXPECT_EQ(renderer().stats().allocations, 0u);
    EXPECT_EQ(renderer().stats().bufferGrowths, 0);
  }
}

}  // namespace
