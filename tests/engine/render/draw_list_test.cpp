/*
 * Hand-built 2D draw lists go through the renderer, and the frame that comes back is checked pixel
 * by pixel. A test fills one or two lists with quads, registers them as the screen and world
 * builders, renders, then samples points inside and outside the drawn shapes. Screen lists use
 * pixels with the origin at the bottom left, while world lists use scene units and share depth
 * with the meshes. Faulty input, such as a missing sprite or a bad index, is checked through both
 * the picture and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_fixture.h"
#include "engine/ui/draw_list.h"

using namespace engine;
using render_test::ExpectColor;
using render_test::kHeight;
using render_test::Rgba;

namespace {

constexpr std::uint32_t kWhite = 0xffffffffu;
constexpr std::uint32_t kRed = 0xff0000ffu;  // 0xAABBGGRR
constexpr std::uint32_t kYellow = 0xff00ffffu;

/// An axis-aligned quad; uv (0,0) at its top-left corner.
void Quad(ui::DrawList& list, ui::Rect r, ui::DrawTexture texture, std::uint32_t rgba, ui::Rect clip = {},
          bool alphaOnly = false, float z = 0) {
  // Taken before the vertices are appended, so the indices point at this quad: for a second quad
  // base is 4 and the indices are 4, 5, 6, 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  // Positions run upwards but v runs downwards, so the bottom corners get v = 1 and the picture
  // stands upright.
  list.vertices.push_back({{r.xMin(), r.yMin(), z}, {0, 1}, rgba});
  list.vertices.push_back({{r.xMax(), r.yMin(), z}, {1, 1}, rgba});
  list.vertices.push_back({{r.xMax(), r.yMax(), z}, {1, 0}, rgba});
  list.vertices.push_back({{r.xMin(), r.yMax(), z}, {0, 0}, rgba});
  const auto first = static_cast<std::uint32_t>(list.indices.size());
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
  list.commands.push_back({std::move(texture), first, 6, clip, alphaOnly});
}

class DrawListTest : public render_test::RenderFixture {
 protected:
  /// Pixel at screen coordinates with the origin bottom-left, as the lists use.
  static Rgba Screen(const CpuImage& image, int x, int y) { return At(image, x, kHeight - 1 - y); }

  void Show(const ui::DrawList* screen, const ui::DrawList* world) {
    // The lambdas hold bare pointers and copy the list when a frame is built, so the lists must
    // outlive every later Render(). A null list leaves the output as it was handed in.
    renderer().SetUiBuilders(
        [screen](int, int, ui::DrawList& out) {
          if (screen) out = *screen;
        },
        [world](ui::DrawList& out) {
          if (world) out = *world;
        });
  }
};

TEST_F(DrawListTest, ScreenListDrawsTexturesClipsAndGlyphAlpha) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  CpuImage picture;
  picture.Resize(2, 2);
  // Top row red, green; bottom row blue, white.
  picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  CpuImage glyph;
  glyph.Resize(1, 1);
  glyph.rgba = {0, 0, 0, 255};
  ui::DrawList list;
  // The quad covers 20 to 100 on both axes, so each of the 2 x 2 texels takes 40 pixels, with
  // centres at 40 and 80; the samples at 30 and 90 lie outside those centres.
  Quad(list, {20, 20, 80, 80}, {&picture, ""}, kWhite);
  Quad(list, {120, 20, 40, 40}, {&glyph, ""}, kYellow, {}, true);
  Quad(list, {120, 80, 40, 40}, {&glyph, ""}, kYellow);
  // The quad spans x 200 to 300 but its clip ends at 250, so x = 220 is drawn and x = 280 is cut.
  Quad(list, {200, 20, 100, 40}, {}, kRed, {200, 20, 50, 40});
  Show(&list, nullptr);
  const CpuImage image = Render();

  // Between each texel's centre and the quad's edge, where clamped filtering keeps the texel pure.
  ExpectColor(Screen(image, 30, 90), {255, 0, 0, 255});
  ExpectColor(Screen(image, 90, 90), {0, 255, 0, 255});
  ExpectColor(Screen(image, 30, 30), {0, 0, 255, 255});
  ExpectColor(Screen(image, 90, 30), {255, 255, 255, 255});
  // Alpha-only samples colour from the vertices; otherwise the texel's colour shows.
  ExpectColor(Screen(image, 140, 40), {255, 255, 0, 255});
  ExpectColor(Screen(image, 140, 100), {0, 0, 0, 255});
  // Inside the clip the quad shows, outside the sky does.
  ExpectColor(Screen(image, 220, 40), {255, 0, 0, 255});
  EXPECT_LT(Screen(image, 280, 40).r, 230);
  EXPECT_EQ(renderer().stats().uiCommands, 4);
}

TEST_F(DrawListTest, MissingSpriteShowsThePlaceholderAndLogsOnce) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  ui::DrawList list;
  Quad(list, {0, 0, 320, 180}, {nullptr, "Sprites/gone"}, kWhite);
  Show(&list, nullptr);
  int lines = 0;
  const int sink =
      Log::AddSink([&lines](LogLevel, std::string_view l) { lines += l.find("Sprites/gone") != l.npos; });
  // Two frames are drawn while the sink listens, so a message repeated per frame would count 2.
  Render();
  const CpuImage image = Render();
  Log::RemoveSink(sink);
  EXPECT_EQ(lines, 1);
  int magenta = 0;
  for (int x = 0; x < 320; x += 4) {
    const Rgba c = Screen(image, x, 101);  // inside a row of squares, not on an edge
    magenta += c.r > 200 && c.g < 40 && c.b > 200;
  }
  EXPECT_GT(magenta, 10);
}

TEST_F(DrawListTest, WorldListIsHiddenBehindNearerSceneAndScreenListCoversAll) {
  WriteAsset("Materials/Blue", R"({"type": "Material", "color": "#0000FFFF", "unlit": true})");
  AddCamera({0, 0, 0}, {0, 0, 1});
  // The pillar spans x -2 to 0 at z 3. The sight line through its sampled point reaches the sign's
  // depth at x of about -2.07, still on the sign, so blue there proves the depth test. The line to
  // (2, 0, 6) passes z 3 at x = 1, clear of the pillar.
  AddShape("Pillar", MeshPrimitive::Box, {-1, 0, 3}, {2, 4, 0.2f}, "Materials/Blue");
  ui::DrawList world, screen;
  // A red sign across the view, farther than the pillar.
  Quad(world, {-3, -1, 6, 2}, {}, kRed, {}, false, 6);
  Quad(screen, {0, 0, 40, 40}, {}, kYellow);
  Show(&screen, &world);
  const CpuImage image = Render();

  ExpectColor(AtWorld(image, {-1, 0, 2.9f}), {0, 0, 255, 255});
  ExpectColor(AtWorld(image, {2, 0, 6}), {255, 0, 0, 255});
  ExpectColor(Screen(image, 20, 20), {255, 255, 0, 255});
}

TEST_F(DrawListTest, ListWithAnIndexPastItsVerticesIsRefused) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  ui::DrawList list;
  Quad(list, {0, 0, 320, 180}, {}, kRed);
  // Four vertices allow indices 0 to 3; this replaces a 2 in the second triangle.
  list.indices[4] = 99;
  Show(&list, nullptr);
  const CpuImage image = Render();
  EXPECT_TRUE(logs.HasError({"index 99", "4 vertices"}));
  // The full-screen quad would have left green at 0, so a middling green means the sky shows and
  // nothing of the list was drawn.
  EXPECT_LT(Screen(image, 160, 90).g, 255);
  EXPECT_GT(Screen(image, 160, 90).g, 100);
}

}  // namespace
