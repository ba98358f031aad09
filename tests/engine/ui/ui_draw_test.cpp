// The screen draw list built from canvases: geometry, colour, fills, clipping, batching, order, text.
#include "ui_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../store/log_capture.h"
#include "engine/core/transform.h"
#include "engine/ui/draw_list_writer.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_group.h"

namespace ui_test {
namespace {

// Vertex colours are packed as 0xAABBGGRR, so alpha is the top byte.
constexpr std::uint32_t Alpha(std::uint32_t rgba) { return rgba >> 24; }

// Fixture around one draw list. A test arranges canvases, calls Build, and examines the commands,
// indices and vertices through the geometry helpers below. The helpers read the list as it stands
// after the last Build.
class UiDrawTest : public UiTest {
 protected:
  // Passes the size explicitly because a build also sets the Screen size. The same list is
  // refilled each time, which the tests on storage reuse depend on.
  void Build(int w = 720, int h = 1280) { BuildScreenDrawList(w, h, list); }

  /// Bounds of the vertices a command's triangles use.
  Rect Bounds(const DrawCommand& c) const {
    // Walks the command's index range, not the vertex array, because the vertices of all commands
    // share one buffer. Clipping is not taken into account.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      const Vector3 p = list.vertices[list.indices[i]].position;
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  Rect Bounds() const {
    // Starts from the first command; at() throws on an empty list, so the test fails instead of
    // reading past the end.
    Rect all = Bounds(list.commands.at(0));
    for (const DrawCommand& c : list.commands) {
      const Rect r = Bounds(c);
      const float x0 = std::min(all.x, r.x), y0 = std::min(all.y, r.y);
      all = {x0, y0, std::max(all.xMax(), r.xMax()) - x0, std::max(all.yMax(), r.yMax()) - y0};
    }
    return all;
  }
  /// Signed area of all triangles (counter-clockwise counts positive).
  float Area() const {
    // Half the cross product of two edges for each triangle. Triangles of opposite winding cancel
    // out, so a full-size result also shows that the winding is consistent.
    float a = 0;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
      const Vector3 p = list.vertices[list.indices[i]].position,
                    q = list.vertices[list.indices[i + 1]].position,
                    r = list.vertices[list.indices[i + 2]].position;
      a += ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
  }
  // Whether any triangle contains pt. The point is inside when it lies on the same side of all
  // three edges; both signs are accepted so that winding does not matter, and a point on an edge
  // counts as inside.
  bool Covers(Vector2 pt) const {
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
      const Vector3 p[3] = {list.vertices[list.indices[i]].position,
                            list.vertices[list.indices[i + 1]].position,
                            list.vertices[list.indices[i + 2]].position};
      float s[3];
      for (int k = 0; k < 3; ++k) {
        const Vector3 a = p[k], b = p[(k + 1) % 3];
        s[k] = (b.x - a.x) * (pt.y - a.y) - (b.y - a.y) * (pt.x - a.x);
      }
      if ((s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0)) return true;
    }
    return false;
  }
  /// Colours of the vertices, one per quad (first vertex of each 4).
  std::vector<std::uint32_t> QuadColours() const {
    // Valid only while every graphic is made of four-vertex quads, as simple images and glyphs
    // are. The order is that of the vertex array.
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < list.vertices.size(); i += 4) out.push_back(list.vertices[i].rgba);
    return out;
  }
  // The anchor is the parent's bottom-left corner, so centre is measured from there and not from
  // the parent's middle.
  Text* MakeText(Component& parent, const std::string& s, Vector2 centre, Vector2 size, int fontSize = 30) {
    Text* t = Make<Text>(parent, "Text", {0, 0}, centre, size);
    t->text = s;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
  }

  /// Every graphic drawn in colour r = its place in the hierarchy: at each sampled point the triangles
  /// that cover it must come in that order (ties are one graphic), as they would unbatched.
  void ExpectHierarchyOrderAtEveryPoint(float step = 2) const {
    // One triangle covering one sample point. The point field is the sample's grid key, seq the
    // triangle's position in drawing order over all commands, and place the red byte of its
    // colour.
    struct Hit {
      std::int64_t point;
      std::size_t seq;
      std::uint32_t place;
    };
    std::vector<Hit> hits;
    std::size_t seq = 0;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Grid width used to fold row and column into one key. At 720 wide with step 2 it is 361, so
    // the sample (100.5, 60.5) in row 30, column 50 gets 30 * 361 + 50 = 10880.
    const auto columns = static_cast<std::int64_t>(w / step) + 1;
    for (const DrawCommand& c : list.commands) {
      for (std::uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3, ++seq) {
        const Vector3 p[3] = {list.vertices[list.indices[i]].position,
                              list.vertices[list.indices[i + 1]].position,
                              list.vertices[list.indices[i + 2]].position};
        // The triangle's box is cut to the screen, so parts outside it add no samples and the keys
        // stay unique.
        const float x0 = std::max(0.0f, std::min({p[0].x, p[1].x, p[2].x}));
        const float x1 = std::min(w, std::max({p[0].x, p[1].x, p[2].x}));
        const float y0 = std::max(0.0f, std::min({p[0].y, p[1].y, p[2].y}));
        const float y1 = std::min(h, std::max({p[0].y, p[1].y, p[2].y}));
        // Starts on a multiple of step, so different triangles are sampled at the same points and
        // can be compared. The half-pixel offset keeps samples off edges at whole pixels: y0 = 61
        // starts at 31 * 2 + 0.5 = 62.5.
        for (float y = std::ceil(y0 / step) * step + 0.5f; y < y1; y += step) {
          for (float x = std::ceil(x0 / step) * step + 0.5f; x < x1; x += step) {
            // A triangle is not visible outside its command's clip, so it takes no part in the
            // order there.
            if (c.clip.width > 0 && !c.clip.Contains({x, y})) continue;
            float e[3];
            for (int k = 0; k < 3; ++k) {
              const Vector3 a = p[k], b = p[(k + 1) % 3];
              e[k] = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            }
            if (!((e[0] >= 0 && e[1] >= 0 && e[2] >= 0) || (e[0] <= 0 && e[1] <= 0 && e[2] <= 0))) continue;
            const auto key =
                static_cast<std::int64_t>(y / step) * columns + static_cast<std::int64_t>(x / step);
            // Red must have been set to place / 255 for each graphic beforehand. That limits a
            // scene to 255 graphics.
            hits.push_back({key, seq, list.vertices[list.indices[i]].rgba & 0xffu});
          }
        }
      }
    }
    // Groups the hits by point and, within a point, in the order they are painted.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
      return a.point != b.point ? a.point < b.point : a.seq < b.seq;
    });
    std::size_t wrong = 0;
    // Comparing neighbours is enough: if places fall anywhere within a point's run, at least one
    // adjacent pair falls. Equal places are triangles of one graphic.
    for (std::size_t k = 1; k < hits.size(); ++k) {
      if (hits[k].point == hits[k - 1].point && hits[k].place < hits[k - 1].place) ++wrong;
    }
    // Without a single hit the check below would pass while proving nothing.
    EXPECT_FALSE(hits.empty());
    EXPECT_EQ(wrong, 0u) << "points where a later graphic is drawn under an earlier one";
  }

  // A member and not a local in Build, so that its buffers survive from one build to the next.
  DrawList list;
};

TEST_F(UiDrawTest, AnImageIsAQuadOnItsScreenRectangleInItsColour) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* plain = Make(*canvas, "Plain", {0, 0}, {200, 250}, {200, 100});
  plain->color = {1, 0.5f, 0, 0.5f};
  Build();
  ASSERT_EQ(list.commands.size(), 1u);
  ASSERT_EQ(list.vertices.size(), 4u);
  // Centre (200, 250) and size 200 x 100 put the bottom-left corner at (100, 200).
  EXPECT_EQ(Bounds(list.commands[0]), (Rect{100, 200, 200, 100}));
  EXPECT_FLOAT_EQ(Area(), 200 * 100) << "two triangles, counter-clockwise";
  // Both halves become 0.5 * 255 = 127.5, rounded up to 128 = 0x80.
  EXPECT_EQ(list.vertices[0].rgba, 0x800080FFu) << "0xAABBGGRR";
  // Plain rectangles sample the atlas's white block, so text can join their batch.
  EXPECT_TRUE(list.commands[0].alphaTexture);
  EXPECT_TRUE(Font::Default().atlas().HoldsPage(list.commands[0].texture.image));
  for (const DrawVertex& v : list.vertices) ExpectNear(v.uv, Font::Default().atlas().whiteUv());

  // A sprite switches the texture from the shared atlas to one named by path, and the UVs from a
  // single white point to the full image.
  plain->sprite = "Sprites/coin";
  Build();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, (DrawTexture{nullptr, "Sprites/coin"}));
  EXPECT_FALSE(list.commands[0].alphaTexture);
  for (const DrawVertex& v : list.vertices) {
    // Image rows run from the top: the bottom edge samples v = 1.
    ExpectNear(v.uv, {(v.position.x - 100) / 200, 1 - (v.position.y - 200) / 100});
  }
}

TEST_F(UiDrawTest, ColourMultipliesTintAndTheAlphaOfNestedGroups) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* outer = Make(*canvas, "Outer", {0, 0}, {300, 300}, {300, 300});
  Image* inner = Make(*outer, "Inner", {0.5f, 0.5f}, {0, 0}, {200, 200});
  // An image's own alpha is not passed on to its children; only a UIGroup's alpha is.
  outer->color.a = 0;  // invisible itself: only the inner image draws
  inner->color = {1, 1, 1, 0.8f};
  inner->SetTint({0.5f, 1, 1, 1});
  auto* og = outer->sceneObject().AddComponent<UIGroup>();
  auto* ig = inner->sceneObject().AddComponent<UIGroup>();
  // The image's 0.8 is multiplied by each group that applies: 0.8 * 0.5 * 0.5 = 0.2 and 0.8 * 1 *
  // 0.25 = 0.2. In the third case the outer 0.1 is ignored, which leaves 0.8. In the last a zero
  // group makes the whole product zero.
  const struct {
    float outer, inner;
    bool ignoreParents;
    float want;
  } cases[] = {
      {0.5f, 0.5f, false, 0.2f}, {1, 0.25f, false, 0.2f}, {0.1f, 1, true, 0.8f}, {0.5f, 0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    og->alpha = c.outer;
    ig->alpha = c.inner;
    ig->ignoreParentGroups = c.ignoreParents;
    Build();
    if (c.want == 0) {
      EXPECT_TRUE(list.vertices.empty()) << "nothing to see is not drawn";
      continue;
    }
    ASSERT_EQ(list.vertices.size(), 4u);
    // The product is rounded only once, at the end: 0.2 gives 51 and 0.8 gives 204.
    EXPECT_EQ(Alpha(list.vertices[0].rgba), static_cast<std::uint32_t>(std::lround(c.want * 255)));
    EXPECT_EQ(list.vertices[0].rgba & 0xFFu, 128u) << "red halved by the tint";
  }
}

TEST_F(UiDrawTest, AFilledImageCoversItsFillAmountWhereIsFilledAtSaysSo) {
  Canvas* canvas = MakeCanvas("Canvas");
  const Rect r{100, 100, 300, 200};
  Image* img = Make(*canvas, "Fill", {0, 0}, r.center(), r.size());
  img->imageType = ImageType::Filled;
  // The cases go through fill directions, origins and both senses of rotation, plus a thin wedge
  // of 0.05 and a full circle, where the shape of a radial fill changes most.
  const struct {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
  } cases[] = {
      {FillMethod::Horizontal, 0, true, 0.5f}, {FillMethod::Horizontal, 1, true, 0.3f},
      {FillMethod::Vertical, 0, true, 0.5f},   {FillMethod::Vertical, 1, true, 0.9f},
      {FillMethod::Radial360, 0, true, 0.5f},  {FillMethod::Radial360, 0, false, 0.5f},
      {FillMethod::Radial360, 1, true, 0.3f},  {FillMethod::Radial360, 2, false, 0.8f},
      {FillMethod::Radial360, 3, true, 0.05f}, {FillMethod::Radial360, 0, true, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " cw "
                                      << c.clockwise << " amount " << c.amount);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    Build();
    ASSERT_EQ(list.commands.size(), 1u);
    // Radial fills are not areas proportional to the angle, except at the half and the whole.
    if (c.method != FillMethod::Radial360 || c.amount == 0.5f || c.amount == 1.0f) {
      // The rectangle has 300 * 200 = 60000 square units, so a horizontal fill of 0.3 must cover
      // 18000.
      EXPECT_NEAR(Area(), c.amount * r.width * r.height, 1.0f);
    } else {
      EXPECT_GT(Area(), 0) << "counter-clockwise either way round";
    }
    // Compares the drawn triangles with IsFilledAt at the centres of a 40 x 40 grid, so the
    // picture and the query have to agree on where the image is filled. The few mismatches allowed
    // are for samples that rounding puts on either side of the fill's edge.
    int wrong = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const Vector2 n{(static_cast<float>(x) + 0.5f) / 40, (static_cast<float>(y) + 0.5f) / 40};
        wrong += Covers({r.x + n.x * r.width, r.y + n.y * r.height}) != img->IsFilledAt(n);
      }
    }
    EXPECT_LE(wrong, 4) << "of 1600 samples";
  }
  // An empty fill adds no geometry at all, not even triangles without area.
  img->SetFillAmount(0);
  Build();
  EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UiDrawTest, AMaskClipsItsSubtreeToItsPixels) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* view = Make(*canvas, "View", {0, 0}, {200.3f, 300}, {200, 200});  // 100.3..300.3 x 200..400
  view->sceneObject().AddComponent<RectMask2D>();
  // The mask's own image is transparent and draws nothing, yet it still has to clip its children.
  view->color.a = 0;
  Image* inside = Make(*view, "Inside", {0, 0}, {0, 0}, {100, 100});  // half outside on both axes
  Image* gone = Make(*view, "Gone", {0, 0}, {-100, 100}, {50, 50});   // wholly left of the view
  // Centred on the view's top-right corner, so it spans 250.3 to 350.3 by 350 to 450. Cut by the
  // view and rounded, its mask becomes (250, 350) with size 50 x 50.
  Image* inner = Make(*view, "InnerView", {1, 1}, {0, 0}, {100, 100});
  inner->sceneObject().AddComponent<RectMask2D>();
  Image* deep = Make(*inner, "Deep", {0.5f, 0.5f}, {0, 0}, {100, 100});
  Image* after = Make(*canvas, "After", {0, 0}, {500, 500}, {20, 20});
  inside->color = {1, 0, 0, 1};
  gone->color = {0, 1, 0, 1};
  inner->color = {0, 0, 1, 1};
  deep->color = {1, 1, 0, 1};
  after->color = {0, 1, 1, 1};
  Build();
  ASSERT_EQ(list.commands.size(), 3u);
  const Rect viewPixels{100, 200, 200, 200};
  EXPECT_EQ(list.commands[0].clip, viewPixels) << "rounded to whole pixels";
  EXPECT_EQ(list.commands[1].clip, (Rect{250, 350, 50, 50})) << "nested masks intersect";
  EXPECT_EQ(list.commands[2].clip.width, 0) << "outside the mask: no clip";
  // Red, blue, yellow and cyan in 0xAABBGGRR. The green of "Gone" is missing: it ends at x = 25.3,
  // left of the view's edge at 100.3.
  EXPECT_EQ(QuadColours(), (std::vector<std::uint32_t>{0xFF0000FFu, 0xFFFF0000u, 0xFF00FFFFu, 0xFFFFFF00u}))
      << "the image wholly outside is left out";
  EXPECT_EQ(Bounds(list.commands[2]), (Rect{490, 490, 20, 20}));
}

TEST_F(UiDrawTest, BatchesMergeWhileTextureAndClipStayTheSame) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* a = Make(*canvas, "A", {0, 0}, {100, 100}, {50, 50});
  Image* b = Make(*canvas, "B", {0, 0}, {200, 100}, {50, 50});
  a->sprite = b->sprite = "Sprites/coin";
  Build();
  ASSERT_EQ(list.commands.size(), 1u);
  // Two quads of two triangles each: 2 * 6 = 12 indices in one command.
  EXPECT_EQ(list.commands[0].indexCount, 12u);

  Image* c = Make(*canvas, "C", {0, 0}, {300, 100}, {50, 50});
  c->sprite = "Sprites/gem";
  Image* d = Make(*canvas, "D", {0, 0}, {325, 100}, {50, 50});  // over the gem
  d->sprite = "Sprites/coin";
  Build();
  ASSERT_EQ(list.commands.size(), 3u) << "coin coin | gem | coin";
  // The first two commands hold two coins and one gem, so the last one starts at index 3 * 6 = 18.
  // D covers 300 to 350 and the gem 275 to 325; moving D into the first command would put it under
  // the gem.
  EXPECT_EQ(list.commands[2].firstIndex, 18u);

  // Plain rectangles and text share one batch through the atlas.
  Canvas* hud = MakeCanvas("Hud", 1);
  Make(*hud, "Panel", {0, 0}, {300, 600}, {400, 200});
  // The space has no quad, so these five characters count as four glyphs.
  MakeText(*hud, "连接 ok", {300, 600}, {400, 100});
  Make(*hud, "Badge", {0, 0}, {300, 500}, {50, 50});
  Build();
  // The three commands of the first canvas plus one for the whole Hud.
  ASSERT_EQ(list.commands.size(), 4u) << "a canvas is batched on its own";
  EXPECT_TRUE(list.commands[3].alphaTexture);
  EXPECT_EQ(list.commands[3].indexCount, (2 + 4) * 6u) << "panel, 4 glyphs, badge";
}

TEST_F(UiDrawTest, GraphicsThatDoNotOverlapShareBatchesAndOverlapsKeepTheirOrder) {
  // kind: a sprite path, "" plain, "T" text.
  struct Item {
    std::string kind;
    Vector2 centre, size;
    bool masked = false;
  };
  struct Case {
    const char* what;
    std::vector<Item> items;
    std::size_t commands;
  };
  const std::string coin = "Sprites/coin", gem = "Sprites/gem";
  // Two of the cases traced. In "a label beside an icon" the text spans x 275 to 425 and the coin
  // 175 to 225, so the text can move ahead of the coin into the panel's atlas command. In "the
  // same texture above and beside another" the small coin lies on the big one but clear of the
  // gem, so it can follow the big coin directly in one command.
  const std::vector<Case> cases = {
      {"overlapping different textures keep their order",
       {{coin, {100, 100}, {50, 50}}, {gem, {110, 110}, {50, 50}}, {coin, {120, 120}, {50, 50}}},
       3},
      {"apart, the same textures share one command",
       {{coin, {100, 100}, {50, 50}},
        {gem, {250, 100}, {50, 50}},
        {coin, {400, 100}, {50, 50}},
        {gem, {550, 100}, {50, 50}}},
       2},
      {"icons and their labels in rows",
       {{coin, {100, 100}, {50, 50}},
        {"T", {250, 100}, {200, 50}},
        {coin, {100, 200}, {50, 50}},
        {"T", {250, 200}, {200, 50}},
        {coin, {100, 300}, {50, 50}},
        {"T", {250, 300}, {200, 50}}},
       2},
      {"text over an image over text",
       {{"T", {300, 300}, {200, 60}}, {gem, {300, 300}, {200, 60}}, {"T", {300, 300}, {200, 60}}},
       3},
      {"a label beside an icon on a panel joins the panel",
       {{"", {300, 300}, {300, 100}}, {coin, {200, 300}, {50, 50}}, {"T", {350, 300}, {150, 50}}},
       2},
      {"the same texture above and beside another stays one layer",
       {{coin, {200, 200}, {200, 200}}, {gem, {150, 150}, {50, 50}}, {coin, {250, 250}, {50, 50}}},
       2},
      // Masked items come first: they sit under the mask, which is before the others in the hierarchy.
      {"a clip change is respected",
       {{coin, {100, 100}, {50, 50}, true}, {coin, {150, 150}, {50, 50}, true}, {coin, {500, 100}, {50, 50}}},
       2},
      {"an unclipped texture over a clipped one stays over it",
       {{coin, {100, 100}, {100, 100}, true},
        {coin, {300, 100}, {100, 100}, true},
        {coin, {150, 100}, {100, 100}}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas* canvas = MakeCanvas("Canvas");
    // The mask is the bottom-left quarter and draws nothing itself.
    Image* view = Make(*canvas, "View", {0, 0}, {180, 320}, {360, 640});
    view->sceneObject().AddComponent<RectMask2D>();
    view->color.a = 0;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const Item& it = c.items[i];
      // The cast gives both branches one type, since Image and Canvas only meet in their Component
      // base.
      Component& parent = it.masked ? static_cast<Component&>(*view) : *canvas;
      // The table gives canvas coordinates. A masked image is anchored at the middle of the view,
      // which lies at (180, 320), so that point is subtracted. This fits images only: MakeText
      // anchors at the corner, so the table has no masked text.
      const Vector2 at = it.masked ? Vector2{it.centre.x - 180, it.centre.y - 320} : it.centre;
      Graphic* g = nullptr;
      if (it.kind == "T") {
        Text* t = MakeText(parent, "Ab 12", at, it.size);
        t->fontSize = 40;
        g = t;
      } else {
        Image* img = Make(parent, "Item", it.masked ? Vector2{0.5f, 0.5f} : Vector2{0, 0}, at, it.size);
        img->sprite = it.kind;
        g = img;
      }
      // Writes the item's place, starting at 1, into the red byte that
      // ExpectHierarchyOrderAtEveryPoint() reads.
      g->color = {static_cast<float>(i + 1) / 255.0f, 1, 1, 1};
    }
    Build();
    EXPECT_EQ(list.commands.size(), c.commands);
    // The command count alone could be met by merging too much; this checks that no overlap was
    // painted in the wrong order.
    ExpectHierarchyOrderAtEveryPoint();
    // Removes the scene at once; otherwise it would be drawn together with the next case and spoil
    // its count.
    SceneObject::DestroyImmediate(&canvas->sceneObject());
  }
}

TEST_F(UiDrawTest, ABusyScreenKeepsItsPictureWithFewerBatches) {
  // A rank board (panel, medal, name, score per row), a coin bar, a button column with badges, and a
  // masked list of icons over a plain backdrop.
  Canvas* canvas = MakeCanvas("Canvas");
  // The graphics in hierarchy order, which is the order the two helpers below create them in. The
  // place colours are given out from it, so a new element must go through a helper to be checked.
  std::vector<Graphic*> order;
  auto image = [&](Component& parent, Vector2 anchor, Vector2 centre, Vector2 size,
                   const std::string& sprite) {
    Image* img = Make(parent, "Image", anchor, centre, size);
    img->sprite = sprite;
    order.push_back(img);
    return img;
  };
  auto text = [&](Component& parent, const std::string& s, Vector2 centre, Vector2 size) {
    order.push_back(MakeText(parent, s, centre, size, 28));
  };
  for (int row = 0; row < 8; ++row) {
    const float y = 1200 - 50 * static_cast<float>(row);
    image(*canvas, {0, 0}, {170, y}, {300, 44}, "");
    // The first three rows use one sprite and the other five another, so the icon column needs two
    // textures.
    image(*canvas, {0, 0}, {45, y}, {40, 40}, row < 3 ? "Sprites/medal" : "Sprites/rank");
    text(*canvas, "Rider " + std::to_string(row), {160, y}, {160, 40});
    text(*canvas, std::to_string(100 - row), {290, y}, {60, 40});
  }
  image(*canvas, {0, 0}, {560, 1220}, {260, 60}, "Sprites/bar");
  image(*canvas, {0, 0}, {460, 1220}, {56, 56}, "Sprites/coin");
  text(*canvas, "12345", {580, 1220}, {180, 50});
  for (int b = 0; b < 4; ++b) {
    const float y = 900 - 130 * static_cast<float>(b);
    image(*canvas, {0, 0}, {640, y}, {110, 110}, "Sprites/button");
    image(*canvas, {0, 0}, {640, y}, {60, 60}, b % 2 ? "Sprites/shop" : "Sprites/pause");
    image(*canvas, {0, 0}, {680, y + 40}, {36, 36}, "");
    text(*canvas, std::to_string(b + 1), {680, y + 40}, {36, 36});
  }
  Image* view = image(*canvas, {0, 0}, {300, 400}, {500, 300}, "");
  view->sceneObject().AddComponent<RectMask2D>();
  for (int k = 0; k < 12; ++k) {
    // The view is 500 wide and reaches 250 to the right of its middle. From k = 6 on, at x = 300
    // with a left edge of 260, the icons lie wholly outside it.
    const float x = -240 + 90 * static_cast<float>(k);  // some run out of the view
    image(*view, {0.5f, 0.5f}, {x, 40}, {80, 80}, k % 3 ? "Sprites/coin" : "Sprites/gem");
    text(*view, "x" + std::to_string(k), {x + 200, -60}, {80, 40});
  }
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i]->color = {static_cast<float>(i + 1) / 255.0f, 1, 1, 1};
  // Places have to fit in one colour byte. The scene has 32 board elements, 3 for the bar, 16 for
  // the buttons, the view, and 24 items in it: 76.
  ASSERT_LT(order.size(), 255u);

  Build(720, 1280);
  ExpectHierarchyOrderAtEveryPoint();
  // One command per texture and layer: panels, labels, bar, buttons, the masked backdrop and its labels
  // below; medals, rank icons, the coin, the bar's label, button icons (2) and masked icons (2) above
  // them; the badges and their digits on top. In hierarchy order it takes 37.
  EXPECT_EQ(list.commands.size(), 4u + 8u + 1u);
  // The same scene at another size: the build changes Screen, and with it the sample grid of the
  // check that follows.
  Build(1280, 720);  // most of the board off screen
  ExpectHierarchyOrderAtEveryPoint();
}

// Canvases go by ascending sortOrder, and equal orders by creation, so "Low" comes before
// "LowLater". Within a canvas a parent is drawn before its child, so the expected colours are
// green, blue, yellow and red.
TEST_F(UiDrawTest, CanvasesDrawBottomFirstAndParentsBeforeChildren) {
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* low = MakeCanvas("Low", 1);
  Canvas* lowLater = MakeCanvas("LowLater", 1);
  Image* t = Make(*top, "T", {0, 0}, {100, 100}, {10, 10});
  Image* l = Make(*low, "L", {0, 0}, {100, 100}, {10, 10});
  Image* child = Make(*l, "Child", {0, 0}, {0, 0}, {10, 10});
  Image* ll = Make(*lowLater, "LL", {0, 0}, {100, 100}, {10, 10});
  t->color = {1, 0, 0, 1};
  l->color = {0, 1, 0, 1};
  child->color = {0, 0, 1, 1};
  ll->color = {1, 1, 0, 1};
  Build();
  EXPECT_EQ(QuadColours(), (std::vector<std::uint32_t>{0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu, 0xFF0000FFu}));

  // What is inactive or disabled is not drawn; a disabled image still shows its children.
  l->SetEnabled(false);
  ll->sceneObject().SetActive(false);
  top->SetEnabled(false);
  Build();
  EXPECT_EQ(QuadColours(), (std::vector<std::uint32_t>{0xFFFF0000u}));
  // Enabled again so that the empty result below can only come from the nested canvas, which takes
  // both this image and its child with it.
  l->SetEnabled(true);
  auto* nested = l->sceneObject().AddComponent<Canvas>();
  nested->SetEnabled(false);
  Build();
  EXPECT_TRUE(list.vertices.empty()) << "a disabled canvas inside another hides its subtree";
}

TEST_F(UiDrawTest, TextIsPlacedByItsAlignmentOnWholePixelsAndWrapsInItsRectangle) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* text = MakeText(*canvas, "连接", {360, 640}, {300, 100});
  text->color = {1, 1, 1, 1};
  Build();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].alphaTexture);
  ASSERT_EQ(list.vertices.size(), 8u);
  const Rect b = Bounds(list.commands[0]);
  EXPECT_NEAR(b.center().x, 360, 2.0f);
  // Looser than the horizontal check, because glyphs do not fill their line evenly above and below
  // the middle.
  EXPECT_NEAR(b.center().y, 640, 6.0f);
  EXPECT_GT(b.height, 20);
  EXPECT_LT(b.height, 36);
  // Vertices on whole pixels keep the glyph bitmaps from being blurred by sampling between texels.
  for (const DrawVertex& v : list.vertices) {
    EXPECT_EQ(v.position.x, std::round(v.position.x));
    EXPECT_EQ(v.position.y, std::round(v.position.y));
    EXPECT_EQ(v.rgba, 0xFFFFFFFFu);
  }

  text->alignment = TextAnchor::UpperLeft;
  text->text = "jump and fly jump and fly";
  text->sceneObject().GetComponent<RectTransform>()->SetSizeDelta({150, 100});
  Build();
  // The rectangle is 150 x 100 around (360, 640), so it covers 285 to 435 by 590 to 690. One pixel
  // of slack on each side allows for the rounding to whole pixels.
  const Rect wrapped = Bounds(list.commands[0]);
  EXPECT_GE(wrapped.x, 285 - 1);
  EXPECT_LE(wrapped.xMax(), 435 + 1) << "wrapped inside its 150 units";
  EXPECT_GT(wrapped.height, 60) << "on several lines";
  EXPECT_LE(wrapped.yMax(), 690 + 1);
}

TEST_F(UiDrawTest, TheScalerSizesTheLayoutAndTextIsRasterisedAtItsScreenSize) {
  // Built by hand because this test needs a CanvasScaler on the canvas object.
  SceneObject* root = SceneObject::Create("Scaled");
  auto* canvas = root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();  // 720 x 1280 reference, match width
  Image* panel = Make(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 100});
  Text* text = MakeText(*panel, "加载中", {100, 50}, {200, 100}, 30);
  // Leaves the text as the only thing drawn, so Bounds() measures the glyphs alone.
  panel->color.a = 0;
  Build();
  const float small = Bounds().height;

  // Twice the reference width gives a scale factor of 2, so the text should be twice as tall and
  // its centre should move from x = 360 to 720.
  Build(1440, 2560);
  EXPECT_EQ(Screen::width(), 1440) << "the screen follows the size drawn at";
  const Rect big = Bounds();
  EXPECT_NEAR(big.height, small * 2, 2.0f);
  EXPECT_NEAR(big.center().x, 720, 2.0f);

  // A scale animation stretches the quads; it rasterises no new sizes.
  const std::uint64_t version = Font::Default().atlas().page(0)->version;
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  Build(1440, 2560);
  // Half the local scale on a doubled canvas brings the height back to that of the first build.
  // The centre stays because the panel shrinks around its own middle.
  EXPECT_NEAR(Bounds().height, small, 2.0f);
  EXPECT_NEAR(Bounds().center().x, 720, 2.0f);
  EXPECT_EQ(Font::Default().atlas().page(0)->version, version);
  (void)text;
}

TEST_F(UiDrawTest, AWarmListKeepsItsStorage) {
  Canvas* canvas = MakeCanvas("Canvas");
  for (int i = 0; i < 20; ++i) {
    Image* img = Make(*canvas, "Item", {0, 0}, {50.0f + 30 * static_cast<float>(i), 100}, {20, 20});
    // The path is too long for std::string's internal buffer, so data() points to the heap and can
    // show whether the buffer was kept.
    if (i % 3 == 0) img->sprite = "Sprites/Shop/a-rather-long-sprite-path-" + std::to_string(i % 2);
  }
  Text* text = MakeText(*canvas, "关卡 3/12", {360, 640}, {300, 100});
  Build();
  // The first build grows the buffers and the second runs with them in place; the figures recorded
  // next describe that settled state.
  Build();
  // Capacity shows whether a buffer grew, while the data pointers below also catch one that was
  // freed and allocated again at the same size.
  const auto vcap = list.vertices.capacity(), icap = list.indices.capacity(), ccap = list.commands.capacity();
  const void* vdata = list.vertices.data();
  const void* cdata = list.commands.data();
  std::vector<const char*> spriteData;
  for (const DrawCommand& c : list.commands) spriteData.push_back(c.texture.sprite.data());
  // New text forces a new layout, but the atlas needs no new glyph and the quad count stays the
  // same.
  text->text = "关卡 2/13";  // the same characters in another order
  for (int frame = 0; frame < 3; ++frame) {
    Build();
    EXPECT_EQ(list.vertices.capacity(), vcap);
    EXPECT_EQ(list.indices.capacity(), icap);
    EXPECT_EQ(list.commands.capacity(), ccap);
    EXPECT_EQ(list.vertices.data(), vdata);
    EXPECT_EQ(list.commands.data(), cdata);
    ASSERT_EQ(list.commands.size(), spriteData.size());
    for (std::size_t i = 0; i < spriteData.size(); ++i) {
      // Both sides are const char*, which EXPECT_EQ compares as addresses and not as text. That is
      // what is wanted here.
      EXPECT_EQ(list.commands[i].texture.sprite.data(), spriteData[i]) << "sprite paths keep their buffers";
    }
  }
}

TEST_F(UiDrawTest, AListThatShrinksAndGrowsBackKeepsItsSpritePathsBuffers) {
  // A scrolling list: the items inside the mask come and go from frame to frame.
  Canvas* canvas = MakeCanvas("Canvas");
  std::vector<Image*> items;
  for (int i = 0; i < 6; ++i) {
    // Overlapping, so the two sprites cannot share batches.
    items.push_back(Make(*canvas, "Item", {0, 0}, {50.0f + 10 * static_cast<float>(i), 100}, {20, 20}));
    items.back()->sprite = "Sprites/Shop/a-rather-long-sprite-path-" + std::to_string(i % 2);
  }
  Build();
  std::vector<const void*> spriteData;
  for (const DrawCommand& c : list.commands) spriteData.push_back(c.texture.sprite.data());
  // Hides four of the six items, so the next list needs fewer commands. Their string buffers must
  // be kept aside, not freed, for the list that grows back.
  for (int i = 2; i < 6; ++i) items[static_cast<std::size_t>(i)]->sceneObject().SetActive(false);
  Build();
  ASSERT_LT(list.commands.size(), spriteData.size());
  for (int i = 2; i < 6; ++i) items[static_cast<std::size_t>(i)]->sceneObject().SetActive(true);
  Build();
  ASSERT_EQ(list.commands.size(), spriteData.size());
  std::vector<const void*> again;
  for (const DrawCommand& c : list.commands) again.push_back(c.texture.sprite.data());
  // Sorted because a command may get back a different buffer than before; only the set of buffers
  // has to be the same.
  std::sort(spriteData.begin(), spriteData.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, spriteData) << "the commands dropped by the shorter list came back with their buffers";
}

TEST_F(UiDrawTest, WithoutAFontTextDrawsNothingAndRectanglesStillDraw) {
  Canvas* canvas = MakeCanvas("Canvas");
  Make(*canvas, "Panel", {0, 0}, {200, 200}, {100, 100});
  MakeText(*canvas, "断线", {200, 200}, {100, 100});
  // Set up before the build, since the missing font is reported while the text is being drawn.
  testing_support::LogCapture log;
  Font::SetDefaultPath("/nonexistent/none.ttf");
  Build();
  // The default path is static and outlives this test. It is changed back ahead of the assertions,
  // because a failing ASSERT returns early and would leave later tests without a font.
  Font::SetDefaultPath("");
  EXPECT_TRUE(log.HasError({"/nonexistent/none.ttf"}));
  // Only the panel's quad: the text has nothing to draw with. (Whether the quad samples the white
  // block of an atlas left by an earlier font in this process or plain white does not matter.)
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.vertices.size(), 4u);
}

TEST_F(UiDrawTest, NoScreenNoList) {
  Canvas* canvas = MakeCanvas("Canvas");
  Make(*canvas, "Panel", {0, 0}, {200, 200}, {100, 100});
  // Fills the list first, so the check after the zero-width build shows that old content is
  // cleared and not merely that nothing was added.
  Build();
  EXPECT_FALSE(list.commands.empty());
  Build(0, 600);
  EXPECT_TRUE(list.commands.empty());
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_EQ(Screen::width(), 720) << "the screen keeps its size";
}

}  // namespace
}  // namespace ui_test
