#include "engine/ui/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list_writer.h"
#include "engine/ui/font.h"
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
    const bool turned = rotation.x != 0 || rotation.y != 0 || rotation.z != 0;
    ax = turned ? rotation * Vector3{scale.x, 0, 0} : Vector3{scale.x, 0, 0};
    ay = turned ? rotation * Vector3{0, scale.y, 0} : Vector3{0, scale.y, 0};
    constexpr float e = 1e-5f;
    axisAligned = std::fabs(ax.y) < e && std::fabs(ax.z) < e && std::fabs(ay.x) < e && std::fabs(ay.z) < e &&
                  ax.x > 0 && ay.y > 0;
  }
  Vector3 Map(float x, float y) const { return position + ax * x + ay * y; }

  static Placement Of(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }
  Placement Child(const Transform& t) const {
    const bool turned = rotation.x != 0 || rotation.y != 0 || rotation.z != 0;
    const Vector3 lp = Vector3::Scale(scale, t.localPosition());
    return {position + (turned ? rotation * lp : lp),
            turned ? (rotation * t.localRotation()).Normalized() : t.localRotation(),
            Vector3::Scale(scale, t.localScale())};
  }
};

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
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
  const Vector3 c[4] = {p.Map(local.xMin(), local.yMin()), p.Map(local.xMax(), local.yMin()),
                        p.Map(local.xMax(), local.yMax()), p.Map(local.xMin(), local.yMax())};
  return BoundsOf(c);
}

class ScreenBuilder {
 public:
  void Build(int width, int height, DrawList& out) {
    writer_.Begin(out);
    if (width >= 1 && height >= 1) {
      const bool resized = Screen::width() != width || Screen::height() != height;
      if (resized) Screen::SetSize(width, height);
      Canvas::RootsTopFirst(roots_);
      font_ = &Font::Default();
      screen_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
      for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        Canvas& canvas = **it;
        if (!canvas.hasRectTransform()) continue;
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
    const SceneObject* above = canvas.sceneObject().parent();
    Visit(canvas.rectTransform(), {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y}, Placement::Of(canvas.transform()),
          above ? GroupState::At(*above) : GroupState{}, {{}, screen_});
  }

  void Visit(RectTransform& rt, const Rect& own, const Placement& at, GroupState groups, Clip clip) {
    if (const Canvas* nested = rt.ownCanvas(); nested && !nested->isActiveAndEnabled()) return;
    if (const UIGroup* g = rt.group()) groups = groups.With(*g);
    if (const RectMask2D* mask = rt.mask(); mask && mask->isActiveAndEnabled()) {
      const Rect b = Bounds(own, at);
      const float x0 = std::round(b.xMin()), y0 = std::round(b.yMin());
      const Rect pixels{x0, y0, std::round(b.xMax()) - x0, std::round(b.yMax()) - y0};
      clip.scissor = clip.scissor.width > 0 ? Intersect(clip.scissor, pixels) : pixels;
      clip.visible = Intersect(clip.visible, clip.scissor);
      if (clip.scissor.width <= 0 || clip.scissor.height <= 0) return;
    }
    if (Graphic* g = rt.graphic(); g && g->isActiveAndEnabled()) Draw(*g, own, at, groups, clip);
    const auto& children = rt.sceneObject().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      const SceneObject& child = *children[i];
      if (!child.activeSelf()) continue;
      RectTransform* c = RectTransform::Of(child);
      if (!c) continue;
      Vector2 pivot;
      const Rect placed =
          PlaceInParent(own, c->anchorMin, c->anchorMax, c->pivot, c->anchoredPosition, c->sizeDelta, &pivot);
      Visit(*c, {placed.x - pivot.x, placed.y - pivot.y, placed.width, placed.height},
            at.Child(child.transform()), groups, clip);
    }
  }

  void Draw(Graphic& g, const Rect& own, const Placement& at, const GroupState& groups, const Clip& clip) {
    const Color tint = g.tint();
    const std::uint32_t rgba = PackColor(
        {g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * tint.a * groups.alpha});
    if ((rgba >> 24) == 0) return;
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
    if (poly.count < 3) return;
    const bool plain = image.sprite.empty();
    Vector2 white;
    if (plain) {
      white = writer_.UsePlain(&font_->atlas(), clip.scissor);
    } else {
      writer_.UseTexture(nullptr, image.sprite, false, clip.scissor);
    }
    DrawVertex ring[8];
    for (int k = 0; k < poly.count; ++k) {
      const Vector2 n = poly.points[static_cast<std::size_t>(k)];
      ring[k].position = at.Map(own.x + n.x * own.width, own.y + n.y * own.height);
      // Image rows run from the top: v 0 is the top edge.
      ring[k].uv = plain ? white : Vector2{n.x, 1 - n.y};
      ring[k].rgba = rgba;
    }
    writer_.Fan(ring, static_cast<std::size_t>(poly.count));
  }

  void DrawText(const Text& text, const Rect& own, const Placement& at, std::uint32_t rgba,
                const Clip& clip) {
    if (text.text.empty() || !font_->loaded()) return;
    // Rasterised at the size it shows on screen; scale animations stretch the quads instead.
    const float size = static_cast<float>(std::max(text.fontSize, 1));
    const int pixels = Font::ClampPixelSize(static_cast<int>(std::lround(size * canvasScale_)));
    const float k = static_cast<float>(pixels) / size;
    layout_.Build(*font_, text.text, pixels, {own.x * k, own.y * k, own.width * k, own.height * k},
                  text.alignment, true);
    for (const PlacedGlyph& pg : layout_.glyphs()) {
      const Glyph& gl = *pg.glyph;
      if (gl.page < 0) continue;
      const float lx = (pg.x + static_cast<float>(gl.left)) / k;
      const float ly = (pg.y + static_cast<float>(gl.top - gl.height)) / k;
      const float lw = static_cast<float>(gl.width) / k, lh = static_cast<float>(gl.height) / k;
      Vector3 c[4] = {at.Map(lx, ly), at.Map(lx + lw, ly), at.Map(lx + lw, ly + lh), at.Map(lx, ly + lh)};
      if (at.axisAligned) {
        // Whole pixels keep the glyphs sharp.
        const float x0 = std::round(c[0].x), y0 = std::round(c[0].y);
        const float x1 = x0 + std::round(c[2].x - c[0].x), y1 = y0 + std::round(c[2].y - c[0].y);
        const float z = c[0].z;
        c[0] = {x0, y0, z};
        c[1] = {x1, y0, z};
        c[2] = {x1, y1, z};
        c[3] = {x0, y1, z};
      }
      if (!Overlaps(BoundsOf(c), clip.visible)) continue;
      writer_.UseTexture(font_->atlas().page(gl.page), {}, true, clip.scissor);
      const DrawVertex quad[4] = {{c[0], {gl.uvMin.x, gl.uvMax.y}, rgba},
                                  {c[1], {gl.uvMax.x, gl.uvMax.y}, rgba},
                                  {c[2], {gl.uvMax.x, gl.uvMin.y}, rgba},
                                  {c[3], {gl.uvMin.x, gl.uvMin.y}, rgba}};
      writer_.Quad(quad);
    }
  }

  DrawListWriter writer_;
  TextLayout layout_;
  std::vector<Canvas*> roots_;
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
      layout_.Build(font, label->text, kLabelPixelSize, {}, label->alignment, false);
      const Transform& t = label->transform();
      const Transform& facing = label->billboard && camera ? camera->transform() : t;
      const Vector3 scale = t.lossyScale();
      const float metres = label->fontSize / static_cast<float>(kLabelPixelSize);
      const Vector3 right = facing.right() * (metres * scale.x), up = facing.up() * (metres * scale.y);
      const Vector3 origin = t.position();
      for (const PlacedGlyph& pg : layout_.glyphs()) {
        const Glyph& gl = *pg.glyph;
        if (gl.page < 0) continue;
        const float x0 = pg.x + static_cast<float>(gl.left), x1 = x0 + static_cast<float>(gl.width);
        const float y1 = pg.y + static_cast<float>(gl.top), y0 = y1 - static_cast<float>(gl.height);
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
