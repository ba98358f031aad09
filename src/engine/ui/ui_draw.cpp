/*
 * Turns canvases and world labels into vertex and index lists. ScreenBuilder walks each root
 * canvas parent first, handing placement, group state and clip down; graphics add their geometry
 * to pending pieces, one per run of the same texture and scissor, and Flush sorts the pieces into
 * layers and passes them to the writer. WorldBuilder sends its label quads to the writer directly.
 * Both builders are function statics, so their buffers survive from frame to frame.
 */
#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list_writer.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/image_fill.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_group.h"

namespace engine::ui {
namespace {

// World labels are rasterised at one size and scaled to metres.
constexpr int kLabelPixelSize = 64;

// A UI element's placement, composed the way Transform composes it (position, rotation, lossy scale),
// kept down the walk so no point climbs the parent chain.
struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  // World point of the local point p (z 0): position + ax * p.x + ay * p.y.
  Vector3 ax, ay;
  bool axisAligned = true;

  Placement(Vector3 p, Quaternion r, Vector3 s) : position(p), rotation(r), scale(s) {
    // An unrotated element skips the quaternion products, which also keeps its axes exactly on x
    // and y.
    const bool turned = rotation.x != 0 || rotation.y != 0 || rotation.z != 0;
    ax = turned ? rotation * Vector3{scale.x, 0, 0} : Vector3{scale.x, 0, 0};
    ay = turned ? rotation * Vector3{0, scale.y, 0} : Vector3{0, scale.y, 0};
    constexpr float e = 1e-5f;
    // The scales must be positive as well: a mirrored element, or one turned by 180 degrees, does
    // not count as aligned, so DrawText leaves its glyphs unsnapped.
    axisAligned = std::fabs(ax.y) < e && std::fabs(ax.z) < e && std::fabs(ay.x) < e && std::fabs(ay.z) < e &&
                  ax.x > 0 && ay.y > 0;
  }
  Vector3 Map(float x, float y) const { return position + ax * x + ay * y; }

  static Placement Of(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }
  Placement Child(const Transform& t) const {
    const bool turned = rotation.x != 0 || rotation.y != 0 || rotation.z != 0;
    // The parent's scale applies before its rotation: under an unrotated parent at x 100 with
    // scale 2, a child at local x 10 lands at 120. Rotations are renormalised at each turned level
    // so that rounding errors do not pile up down a deep tree.
    const Vector3 lp = Vector3::Scale(scale, t.localPosition());
    return {position + (turned ? rotation * lp : lp),
            turned ? (rotation * t.localRotation()).Normalized() : t.localRotation(),
            Vector3::Scale(scale, t.localScale())};
  }
};

bool Overlaps(const Rect& a, const Rect& b) {
  // Strict comparisons: rectangles that only share an edge, such as 0..10 and 10..20, do not
  // overlap, so neighbours can stay in one layer.
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Disjoint rectangles give size 0, never a negative one: 0..10 with 20..30 gives x 20, width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect BoundsOf(const Vector3 (&c)[4]) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& v : c) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Screen bounds of a local rectangle.
Rect Bounds(const Rect& local, const Placement& p) {
  // All four corners are needed, since a rotation can make any of them the outermost.
  const Vector3 c[4] = {p.Map(local.xMin(), local.yMin()), p.Map(local.xMax(), local.yMin()),
                        p.Map(local.xMax(), local.yMax()), p.Map(local.xMin(), local.yMax())};
  return BoundsOf(c);
}

class ScreenBuilder {
 public:
  void Build(int width, int height, DrawList& out) {
    // Begin and End run for a size below 1 too, so the list is still finished properly, just
    // empty.
    writer_.Begin(out);
    if (width >= 1 && height >= 1) {
      const bool resized = Screen::width() != width || Screen::height() != height;
      if (resized) Screen::SetSize(width, height);
      Canvas::RootsTopFirst(roots_);
      font_ = &Font::Default();
      screen_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
      for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        Canvas& canvas = **it;
        // rectTransform() dereferences its pointer unchecked, and that is null once the
        // RectTransform was destroyed on its own.
        if (!canvas.hasRectTransform()) continue;
        // The canvas was laid out for the old screen size, so its rectangles and scale must be
        // renewed before they are read.
        if (resized) canvas.UpdateLayout();
        DrawCanvas(canvas);
      }
    }
    writer_.End();
  }

 private:
  struct Clip {
    /// The scissor (width 0: none) and what is visible at all (the scissor within the screen).
    Rect scissor, visible;
  };

  void DrawCanvas(Canvas& canvas) {
    canvasScale_ = canvas.scaleFactor();
    const Vector2 s = canvas.size();
    // Starts from the parent's groups because Visit adds the canvas's own; starting at the canvas
    // would multiply its alpha in twice.
    const SceneObject* above = canvas.sceneObject().parent();
    Visit(canvas.rectTransform(), {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y}, Placement::Of(canvas.transform()),
          above ? GroupState::At(*above) : GroupState{}, {{}, screen_});
    // Flushing per canvas keeps every piece of this canvas below those of the next, whatever their
    // layers.
    Flush();
  }

  // What one batch samples, inside which scissor.
  struct Key {
    const CpuImage* image = nullptr;
    // A view, not a copy: the characters must stay alive and unchanged until Flush.
    std::string_view sprite;
    bool alphaTexture = false;
    Rect clip;
    bool operator==(const Key& o) const {
      return image == o.image && alphaTexture == o.alphaTexture && clip == o.clip && sprite == o.sprite;
    }
  };

  // The geometry of one graphic that samples one key (a text over several atlas pages makes several),
  // held back until the canvas is walked so that graphics that do not overlap can share a batch.
  struct Piece {
    Key key;
    // What the vertices span, then (on flushing) that within what is visible: nothing outside the scissor
    // and the screen is drawn, so it cannot cover another graphic.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    Rect visible, bounds;
    // Ranges in vertices_ and indices_. The index values count from firstVertex, not from the
    // start of vertices_.
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    std::uint32_t depth = 0, keyId = 0;
  };

  // What Flush sorts, so that the much larger pieces stay where they are.
  struct Slot {
    std::uint32_t depth, keyId, piece;
  };

  // Closes the current piece, so the next graphic gets its own even with an equal key. Sharing one
  // would merge their bounds and make the gap between them count as covered.
  void BeginGraphic(const Rect& visible) {
    open_ = false;
    visible_ = visible;
  }

  // Must run before Add, which appends to the last piece. Glyphs on pages A, A, B, A give three
  // pieces: only neighbours with equal keys are joined.
  void Use(const Key& key) {
    if (open_ && pieces_.back().key == key) return;
    Piece& p = pieces_.emplace_back();
    p.key = key;
    p.visible = visible_;
    p.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    p.firstIndex = static_cast<std::uint32_t>(indices_.size());
    open_ = true;
  }

  // Plain colour samples the atlas's white block: the page of the graphic before it when that is one, so
  // a panel between labels does not split their batch.
  Vector2 UsePlain(const Rect& scissor) {
    const GlyphAtlas& atlas = font_->atlas();
    // With no atlas page yet there is no white block to sample, so the key carries no texture at
    // all.
    if (atlas.pageCount() == 0) {
      Use({nullptr, {}, false, scissor});
      return {0, 0};
    }
    const CpuImage* page = atlas.page(0);
    if (!pieces_.empty()) {
      const Key& last = pieces_.back().key;
      // The page is only taken over when the whole key would match, scissor included; otherwise
      // the batch splits anyway. whiteUv serves whichever page is chosen.
      if (last.alphaTexture && last.clip == scissor && last.sprite.empty() && atlas.HoldsPage(last.image)) {
        page = last.image;
      }
    }
    Use({page, {}, true, scissor});
    return atlas.whiteUv();
  }

  // Appends a polygon as a triangle fan around its first vertex: a quad gives 0,1,2 and 0,2,3. The
  // fan fits convex outlines, and count must not be below 2, because count - 2 is unsigned.
  void Add(const DrawVertex* v, std::size_t count) {
    Piece& p = pieces_.back();
    // Counted from the piece's first vertex, so Flush can emit pieces in another order without
    // rewriting indices. The second quad of a piece starts at 4.
    const auto base = static_cast<std::uint32_t>(vertices_.size()) - p.firstVertex;
    vertices_.insert(vertices_.end(), v, v + count);
    const std::size_t at = indices_.size();
    indices_.resize(at + (count - 2) * 3);
    // Taken after the resize, which may move the storage.
    std::uint32_t* to = indices_.data() + at;
    for (std::uint32_t k = 1; k + 1 < count; ++k, to += 3) {
      to[0] = base;
      to[1] = base + k;
      to[2] = base + k + 1;
    }
    p.vertexCount += static_cast<std::uint32_t>(count);
    p.indexCount += static_cast<std::uint32_t>((count - 2) * 3);
    for (std::size_t k = 0; k < count; ++k) {
      p.x0 = std::min(p.x0, v[k].position.x);
      p.x1 = std::max(p.x1, v[k].position.x);
      p.y0 = std::min(p.y0, v[k].position.y);
      p.y1 = std::max(p.y1, v[k].position.y);
    }
  }

  // Each piece goes one layer above the highest earlier piece it overlaps that samples something else
  // (and into the same layer as one that samples the same): drawing layer by layer, a key at a time,
  // keeps every overlapping pair in hierarchy order, so the picture is the same with fewer batches.
  void Flush() {
    // Highest layer given out so far. For example, image A, a label on it, image A again elsewhere
    // and a label on that get depths 0, 1, 0, 1; if both labels use one page, four pieces become
    // two batches.
    std::uint32_t top = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      Piece& p = pieces_[i];
      p.keyId = KeyId(p.key);
      // x0 above x1 means that no vertex was added; such a piece gets empty bounds.
      p.bounds = p.x0 <= p.x1 ? Intersect({p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0}, p.visible) : Rect{};
      std::uint32_t depth = 0;
      // A piece with nothing visible hides nothing, so it stays in layer 0.
      if (p.bounds.width > 0 && p.bounds.height > 0) {
        // No earlier piece lies above top, so a depth of top + 1 cannot grow further and the
        // search stops there.
        for (std::size_t j = i; j-- > 0 && depth <= top;) {
          const Piece& q = pieces_[j];
          if (!Overlaps(p.bounds, q.bounds)) continue;
          depth = std::max(depth, q.depth + (q.keyId == p.keyId ? 0u : 1u));
        }
      }
      p.depth = depth;
      top = std::max(top, depth);
      slots_.push_back({depth, p.keyId, static_cast<std::uint32_t>(i)});
    }
    // Overlapping pieces with the same key may share a layer, so the piece index as last criterion
    // keeps them in hierarchy order; std::sort alone does not preserve it.
    std::sort(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
      if (a.depth != b.depth) return a.depth < b.depth;
      if (a.keyId != b.keyId) return a.keyId < b.keyId;
      return a.piece < b.piece;
    });
    for (const Slot& s : slots_) {
      const Piece& p = pieces_[s.piece];
      if (p.indexCount == 0) continue;
      writer_.UseTexture(p.key.image, p.key.sprite, p.key.alphaTexture, p.key.clip);
      writer_.Append(vertices_.data() + p.firstVertex, p.vertexCount, indices_.data() + p.firstIndex,
                     p.indexCount);
    }
    // clear keeps the capacity for the next canvas, and dropping the keys makes their ids start
    // from 0 again.
    pieces_.clear();
    keys_.clear();
    slots_.clear();
    vertices_.clear();
    indices_.clear();
    open_ = false;
  }

  // Ids follow first appearance within the canvas, which lets the overlap search and the sort
  // compare numbers instead of whole keys.
  std::uint32_t KeyId(const Key& key) {
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      if (keys_[k] == key) return static_cast<std::uint32_t>(k);
    }
    keys_.push_back(key);
    return static_cast<std::uint32_t>(keys_.size() - 1);
  }

  // own is the element's rectangle around its own origin. groups and clip are copies, so what an
  // element changes reaches its subtree but not its siblings.
  void Visit(RectTransform& rt, const Rect& own, const Placement& at, GroupState groups, Clip clip) {
    if (const Canvas* nested = rt.ownCanvas(); nested && !nested->isActiveAndEnabled()) return;
    if (const UIGroup* g = rt.group()) groups = groups.With(*g);
    // Handled before drawing, so a mask clips the graphic on its own object as well as its
    // children.
    if (const RectMask2D* mask = rt.mask(); mask && mask->isActiveAndEnabled()) {
      const Rect b = Bounds(own, at);
      // Edges are rounded, not the width: 10.4 to 20.6 becomes 10 to 21, width 11, and masks that
      // touch still share an edge.
      const float x0 = std::round(b.xMin()), y0 = std::round(b.yMin());
      const Rect pixels{x0, y0, std::round(b.xMax()) - x0, std::round(b.yMax()) - y0};
      clip.scissor = clip.scissor.width > 0 ? Intersect(clip.scissor, pixels) : pixels;
      clip.visible = Intersect(clip.visible, clip.scissor);
      // Must stop here: further down, a scissor of width 0 would be read as no scissor and the
      // subtree would show unclipped.
      if (clip.scissor.width <= 0 || clip.scissor.height <= 0) return;
    }
    if (Graphic* g = rt.graphic(); g && g->isActiveAndEnabled()) Draw(*g, own, at, groups, clip);
    const auto& children = rt.sceneObject().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      const SceneObject& child = *children[i];
      // activeSelf is enough, because an inactive parent already ended the walk above this child.
      if (!child.activeSelf()) continue;
      RectTransform* c = RectTransform::Of(child);
      // A child without a RectTransform is skipped together with everything below it.
      if (!c) continue;
      Vector2 pivot;
      const Rect placed =
          PlaceInParent(own, c->anchorMin, c->anchorMax, c->pivot, c->anchoredPosition, c->sizeDelta, &pivot);
      // Shifts the rectangle from the parent's space to the child's, whose origin is the pivot: 10
      // to 110 with the pivot at 60 becomes -50 to 50.
      Visit(*c, {placed.x - pivot.x, placed.y - pivot.y, placed.width, placed.height},
            at.Child(child.transform()), groups, clip);
    }
  }

  void Draw(Graphic& g, const Rect& own, const Placement& at, const GroupState& groups, const Clip& clip) {
    const Color tint = g.tint();
    const std::uint32_t rgba = PackColor(
        {g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a * groups.alpha});
    // Tested after packing, so an alpha too small for its 8 bits also counts as invisible.
    if ((rgba >> 24) == 0) return;
    BeginGraphic(clip.visible);
    // A graphic that is neither an Image nor a Text adds nothing.
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
      if (Overlaps(Bounds(own, at), clip.visible)) DrawImage(*image, own, at, rgba, clip);
    } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
      // Lines may run out of the rectangle: glyphs are culled one by one.
      DrawText(*text, own, at, rgba, clip);
    }
  }

  void DrawImage(const Image& image, const Rect& own, const Placement& at, std::uint32_t rgba,
                 const Clip& clip) {
    const FillPolygon poly = ImageFillPolygon(image);
    // Fewer than three corners enclose no area, and Add needs a real polygon.
    if (poly.count < 3) return;
    const bool plain = image.sprite.empty();
    Vector2 white;
    if (plain) {
      white = UsePlain(clip.scissor);
    } else {
      Use({nullptr, image.sprite, false, clip.scissor});
    }
    // Room for eight corners; poly.count must not exceed that.
    DrawVertex ring[8];
    for (int k = 0; k < poly.count; ++k) {
      const Vector2 n = poly.points[static_cast<std::size_t>(k)];
      // Corners are fractions of the rectangle: 0.5 of one starting at -50 with width 100 is 0.
      // With a sprite the same fractions give the uv, so a partly filled image is cut off, not
      // squeezed.
      ring[k].position = at.Map(own.x + n.x * own.width, own.y + n.y * own.height);
      // Image rows run from the top: v 0 is the top edge.
      ring[k].uv = plain ? white : Vector2{n.x, 1 - n.y};
      ring[k].rgba = rgba;
    }
    Add(ring, static_cast<std::size_t>(poly.count));
  }

  void DrawText(const Text& text, const Rect& own, const Placement& at, std::uint32_t rgba,
                const Clip& clip) {
    if (text.text.empty() || !font_->loaded()) return;
    // Rasterised at the size it shows on screen; scale animations stretch the quads instead.
    const float size = static_cast<float>(std::max(text.fontSize, 1));
    const int pixels = Font::ClampPixelSize(static_cast<int>(std::lround(size * canvasScale_)));
    // Raster pixels per local unit: font size 20 at canvas scale 1.5 gives 30 pixels and k 1.5. It
    // uses the clamped pixel size, so clamping changes the sharpness but not the size on screen.
    const float k = static_cast<float>(pixels) / size;
    // The box goes into raster pixels for the layout, and the glyph quads below are divided by k
    // to come back to local units.
    layout_.Build(*font_, text.text, pixels, {own.x * k, own.y * k, own.width * k, own.height * k},
                  text.alignment, true);
    for (const PlacedGlyph& pg : layout_.glyphs()) {
      const Glyph& gl = *pg.glyph;
      if (gl.page < 0) continue;
      const float lx = (pg.x + static_cast<float>(gl.left)) / k;
      // Lower edge of the bitmap: with top 12 and height 15 it lies 3 pixels below the baseline.
      const float ly = (pg.y + static_cast<float>(gl.top - gl.height)) / k;
      const float lw = static_cast<float>(gl.width) / k, lh = static_cast<float>(gl.height) / k;
      Vector3 c[4] = {at.Map(lx, ly), at.Map(lx + lw, ly), at.Map(lx + lw, ly + lh), at.Map(lx, ly + lh)};
      if (at.axisAligned) {
        // Whole pixels keep the glyphs sharp.
        const float x0 = std::round(c[0].x), y0 = std::round(c[0].y);
        // The size is rounded apart from the position, so a letter looks the same everywhere: 8.4
        // wide is 8 pixels at 10.0 and at 10.4, where rounding both edges would give 8 and 9.
        const float x1 = x0 + std::round(c[2].x - c[0].x), y1 = y0 + std::round(c[2].y - c[0].y);
        const float z = c[0].z;
        c[0] = {x0, y0, z};
        c[1] = {x1, y0, z};
        c[2] = {x1, y1, z};
        c[3] = {x0, y1, z};
      }
      if (!Overlaps(BoundsOf(c), clip.visible)) continue;
      // Comes after the culling, so glyphs out of sight open no piece for their page.
      Use({font_->atlas().page(gl.page), {}, true, clip.scissor});
      // Bitmap rows run from the top, so the lower corners take uvMax.y.
      const DrawVertex quad[4] = {{c[0], {gl.uvMin.x, gl.uvMax.y}, rgba},
                                  {c[1], {gl.uvMax.x, gl.uvMax.y}, rgba},
                                  {c[2], {gl.uvMax.x, gl.uvMin.y}, rgba},
                                  {c[3], {gl.uvMin.x, gl.uvMin.y}, rgba}};
      Add(quad, 4);
    }
  }

  DrawListWriter writer_;
  TextLayout layout_;
  std::vector<Canvas*> roots_;
  // Held back per canvas; reused, so a warm frame allocates nothing.
  std::vector<Piece> pieces_;
  std::vector<Key> keys_;
  std::vector<Slot> slots_;
  std::vector<DrawVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Rect visible_;
  // Whether the current graphic already has a piece that Use may extend.
  bool open_ = false;
  Font* font_ = nullptr;
  Rect screen_;
  float canvasScale_ = 1;
};

class WorldBuilder {
 public:
  void Build(DrawList& out) {
    writer_.Begin(out);
    Font& font = Font::Default();
    const Camera* camera = Camera::main();
    for (const TextLabel* label : TextLabel::Enabled()) {
      const std::uint32_t rgba = PackColor(label->color);
      if (label->text.empty() || (rgba >> 24) == 0 || !font.loaded()) continue;
      // The box has no size, so the anchor places the text around the label's origin, and wrapping
      // must be off.
      layout_.Build(font, label->text, kLabelPixelSize, {}, label->alignment, false);
      const Transform& t = label->transform();
      // A billboard borrows the camera's right and up axes and so stays parallel to the view;
      // without a main camera it keeps its own.
      const Transform& facing = label->billboard && camera ? camera->transform() : t;
      const Vector3 scale = t.lossyScale();
      // Metres per raster pixel: fontSize 0.32 gives 0.005, so a glyph 40 pixels high is 0.2 m at
      // scale 1.
      const float metres = label->fontSize / static_cast<float>(kLabelPixelSize);
      const Vector3 right = facing.right() * (metres * scale.x), up = facing.up() * (metres * scale.y);
      const Vector3 origin = t.position();
      for (const PlacedGlyph& pg : layout_.glyphs()) {
        const Glyph& gl = *pg.glyph;
        if (gl.page < 0) continue;
        const float x0 = pg.x + static_cast<float>(gl.left), x1 = x0 + static_cast<float>(gl.width);
        const float y1 = pg.y + static_cast<float>(gl.top), y0 = y1 - static_cast<float>(gl.height);
        // Set for each glyph, since one label may draw from several atlas pages.
        writer_.UseTexture(font.atlas().page(gl.page), {}, true, {});
        const DrawVertex quad[4] = {{origin + right * x0 + up * y0, {gl.uvMin.x, gl.uvMax.y}, rgba},
                                    {origin + right * x1 + up * y0, {gl.uvMax.x, gl.uvMax.y}, rgba},
                                    {origin + right * x1 + up * y1, {gl.uvMax.x, gl.uvMin.y}, rgba},
                                    {origin + right * x0 + up * y1, {gl.uvMin.x, gl.uvMin.y}, rgba}};
        writer_.Quad(quad);
      }
    }
    writer_.End();
  }

 private:
  DrawListWriter writer_;
  TextLayout layout_;
};

}  // namespace

void BuildScreenDrawList(int widthPx, int heightPx, DrawList& out) {
  static ScreenBuilder builder;
  builder.Build(widthPx, heightPx, out);
}

void BuildWorldDrawList(DrawList& out) {
  static WorldBuilder builder;
  builder.Build(out);
}

}  // namespace engine::ui
