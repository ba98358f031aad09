/*
 * Builds HUD screens at a chosen screen size, lets the runtime lay them out, and reports geometry
 * problems as lines of text. CheckAll calls Check for the default sizes in turn; Check sets the
 * size, makes the screens, runs frames and hands the roots to Measure, which can also be called
 * alone on screens already laid out. Measure first gathers the zones, exempt areas and exclusive
 * groups of all roots, then tests the graphics against them, so an element of one screen is also
 * held against the controls of another.
 */
#include "game/gui/hud_layout_check.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "kodo/gui/ui/touch_targets.h"

namespace {

using engine::ui::Rect;

// Overlaps and overhangs under a pixel are rounding.
constexpr float kSlack = 0.5f;

// The upright box around the four world corners, so a rotated element counts with its whole
// enclosing box. World units are taken as screen pixels: Measure compares the result with
// Screen::width() and height() unscaled.
Rect ScreenRect(const engine::ui::RectTransform& rt) {
  engine::Vector3 c[4];
  rt.GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const engine::Vector3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Both axes must share more than kSlack. Spans 0..100 and 99.6..200 share 0.4 px and do not
// overlap; 0..100 and 99..200 share 1 px and do.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() - kSlack && b.xMin() < a.xMax() - kSlack && a.yMin() < b.yMax() - kSlack &&
         b.yMin() < a.yMax() - kSlack;
}

// An object counts as within itself; a null `o` gives false.
bool Within(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Starts with the root's own name, unlike the zone and area paths, which are looked up below a
// root.
std::string PathOf(const engine::SceneObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

std::string Pixels(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", v);
  return text;
}

// A zone found on a screen. `object` is not owned and belongs to the caller's roots, so it must
// not outlive them.
struct Measured {
  std::string name;
  Rect rect;
  const engine::SceneObject* object;
};

}  // namespace

std::vector<HudLayoutCheck::Size> HudLayoutCheck::DefaultSizes() {
  return {{540, 960}, {720, 1280}, {1080, 1920}, {1280, 720}, {1920, 1080}, {2400, 1080}};
}

std::vector<std::string> HudLayoutCheck::Measure(const std::vector<engine::SceneObject*>& roots) const {
  std::vector<std::string> faults;
  std::vector<Measured> keepClear;
  std::vector<const engine::SceneObject*> exempt;
  // Paired within one root: a group of one screen is not held exclusive to a group of another.
  std::vector<std::pair<const engine::SceneObject*, const engine::SceneObject*>> apart;
  for (engine::SceneObject* root : roots) {
    if (!root) continue;
    for (const auto& [a, b] : alternatives) {
      engine::Transform* ta = root->transform().Find(a);
      engine::Transform* tb = root->transform().Find(b);
      if (ta && tb) apart.emplace_back(&ta->sceneObject(), &tb->sceneObject());
    }
    for (const std::string& path : areas)
      if (engine::Transform* t = root->transform().Find(path)) exempt.push_back(&t->sceneObject());
    for (const Zone& z : zones) {
      engine::Transform* t = root->transform().Find(z.path);
      // One that is not showing has no place on screen yet (Check shows the groups that hide).
      if (!t || !t->sceneObject().activeInHierarchy()) continue;
      const engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(t->sceneObject());
      if (!rt) continue;
      Rect r = ScreenRect(*rt);
      if (z.column) {
        bool any = false;
        for (const auto& child : t->sceneObject().children()) {
          const engine::ui::RectTransform* c = engine::ui::RectTransform::Of(*child);
          if (!c || !child->activeInHierarchy()) continue;
          const Rect cr = ScreenRect(*c);
          // The first active child replaces the container's own rectangle, so empty space in the
          // container is not guarded. Later children widen it: y 100..200 and 250..350 give y 100,
          // height 250.
          if (!any) r = cr;
          const float x0 = std::min(r.xMin(), cr.xMin()), y0 = std::min(r.yMin(), cr.yMin());
          r = {x0, y0, std::max(r.xMax(), cr.xMax()) - x0, std::max(r.yMax(), cr.yMax()) - y0};
          any = true;
        }
        // A column without active children is not recorded, so it is reported below as not on any
        // screen.
        if (!any) continue;
      }
      // Only the height shrinks while y stays, which keeps the bottom edge: y 100, height 500 and
      // lowerPart 0.4 leave 100..300.
      r.height *= std::clamp(z.lowerPart, 0.0f, 1.0f);
      keepClear.push_back({z.name, r, &t->sceneObject()});
    }
  }
  // One root showing the zone is enough. The match is by name, so names must be unique or one zone
  // would hide the absence of another.
  for (const Zone& z : zones) {
    const bool found =
        std::any_of(keepClear.begin(), keepClear.end(), [&](const Measured& m) { return m.name == z.name; });
    if (!found) faults.push_back(z.name + " (" + z.path + ") is not on any screen");
  }

  // Tries both orders, since either object may be in either group of the pair.
  auto NeverTogether = [&](const engine::SceneObject* x, const engine::SceneObject* y) {
    for (const auto& [a, b] : apart)
      if ((Within(x, a) && Within(y, b)) || (Within(x, b) && Within(y, a))) return true;
    return false;
  };
  // The current size, which must be the one the roots were laid out at.
  const Rect screen{0, 0, static_cast<float>(engine::Screen::width()),
                    static_cast<float>(engine::Screen::height())};
  const float fingertip =
      KodoExtension::GUI::MinTouchPixels(engine::Screen::dpi(), engine::Screen::dpiReported());
  std::vector<engine::ui::Graphic*> graphics;
  for (engine::SceneObject* root : roots) {
    if (!root) continue;
    graphics.clear();
    root->GetComponentsInChildren(graphics);
    for (engine::ui::Graphic* g : graphics) {
      const engine::SceneObject& o = g->sceneObject();
      if (!g->isActiveAndEnabled() || !g->hasRectTransform()) continue;
      // An exempt area drops out of all three tests, off screen and touch size included, and so
      // does whatever is nested in it.
      if (std::any_of(exempt.begin(), exempt.end(), [&](const auto* a) { return Within(&o, a); })) continue;
      const Rect r = ScreenRect(g->rectTransform());
      const std::string path = PathOf(o);
      if (r.xMin() < screen.xMin() - kSlack || r.yMin() < screen.yMin() - kSlack ||
          r.xMax() > screen.xMax() + kSlack || r.yMax() > screen.yMax() + kSlack)
        faults.push_back(path + " is off the screen (" + Pixels(r.x) + ", " + Pixels(r.y) + ", " +
                         Pixels(r.width) + " x " + Pixels(r.height) + ")");
      // Graphics inside the zone's own object are part of the control, not a cover. Drawing order
      // plays no part: an overlap counts whichever of the two is in front.
      for (const Measured& z : keepClear)
        if (!Within(&o, z.object) && !NeverTogether(&o, z.object) && Overlap(r, z.rect))
          faults.push_back(path + " covers " + z.name);
      if (KodoExtension::GUI::IsTouchTarget(*g)) {
        // hitMargin is in the element's local units, so it is scaled by shown width over local
        // width. A local width of 100 shown at 50 px with a margin of 10 gives 50 + 2 * 10 * 0.5 =
        // 60 px. The 1e-6 floor avoids dividing by zero.
        const float w =
            r.width + 2 * g->hitMargin.x * (r.width / std::max(g->rectTransform().rect().width, 1e-6f));
        const float h =
            r.height + 2 * g->hitMargin.y * (r.height / std::max(g->rectTransform().rect().height, 1e-6f));
        if (w < fingertip - kSlack || h < fingertip - kSlack)
          faults.push_back(path + " takes touches over " + Pixels(w) + " x " + Pixels(h) + " px, under " +
                           Pixels(fingertip));
      }
    }
  }
  return faults;
}

// Leaves the screen at `size`; a caller that needs the old size must restore it, as CheckAll does.
// The size is set before the templates are instantiated so that they start out at it.
std::vector<std::string> HudLayoutCheck::Check(engine::Runtime& runtime, Size size) const {
  engine::Screen::SetSize(size.width, size.height);
  std::vector<engine::SceneObject*> roots;
  std::vector<std::string> faults;
  for (const std::string& path : screens) {
    const engine::SceneObject* proto = runtime.resources().LoadTemplate(path);
    if (!proto) {
      // The other screens are still measured. Zones that only this one holds are then reported as
      // missing too.
      faults.push_back("the screen " + path + " cannot be loaded");
      continue;
    }
    engine::SceneObject* made = engine::Instantiate(*proto);
    // Shown before the first frame, so these groups go through layout with the rest.
    for (const std::string& group : showAlso)
      if (engine::Transform* t = made->transform().Find(group)) t->sceneObject().SetActive(true);
    roots.push_back(made);
  }
  // The canvases lay out, then the touch targets measure, at the late ticks.
  runtime.Frame(1.0f / 60);
  runtime.Frame(1.0f / 60);
  // A screen's first frame may hide a group again (the play screen starts on its normal controls).
  for (engine::SceneObject* made : roots)
    for (const std::string& group : showAlso)
      if (engine::Transform* t = made->transform().Find(group)) t->sceneObject().SetActive(true);
  // Groups shown again just above get a frame before their rectangles are read.
  runtime.Frame(1.0f / 60);
  std::vector<std::string> measured = Measure(roots);
  faults.insert(faults.end(), measured.begin(), measured.end());
  // Must follow Measure, which reads the objects; the lines it returned are plain strings and stay
  // valid.
  for (engine::SceneObject* r : roots) engine::SceneObject::Destroy(r);
  runtime.Frame(1.0f / 60);
  return faults;
}

std::vector<std::string> HudLayoutCheck::CheckAll(engine::Runtime& runtime) const {
  std::vector<std::string> lines;
  // Kept because Check changes the screen size at each step; put back after the last one.
  const int width = engine::Screen::width(), height = engine::Screen::height();
  for (const Size& s : DefaultSizes()) {
    const std::string prefix = std::to_string(s.width) + "x" + std::to_string(s.height) + ": ";
    for (const std::string& f : Check(runtime, s)) lines.push_back(prefix + f);
  }
  engine::Screen::SetSize(width, height);
  return lines;
}
