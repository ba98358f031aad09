/*
 * Works out a canvas's scale and size, keeps enabled canvases in the current runtime's list, and
 * sorts the roots for drawing and hit order. Enabling stamps each canvas with a rising serial,
 * which later breaks ties between equal sort orders.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
  if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
    return scaler->ScaleFactor();
  }
  // The search starts at the parent, so the recursion climbs one canvas at a time and ends at 1
  // when none is left.
  if (const SceneObject* p = sceneObject().parent()) {
    if (const Canvas* above = p->GetComponentInParent<Canvas>()) return above->scaleFactor();
  }
  return 1;
}

Vector2 Canvas::size() const {
  const float f = scaleFactor();
  // A screen 1440 pixels wide at factor 2 is 720 units wide.
  return {static_cast<float>(Screen::width()) / f, static_cast<float>(Screen::height()) / f};
}

bool Canvas::isRootCanvas() const {
  const SceneObject* p = sceneObject().parent();
  // Tests the direct parent for a RectTransform, not for a Canvas.
  return !p || !RectTransform::Of(*p);
}

void Canvas::UpdateLayout() { rectTransform().Refresh(); }

void Canvas::OnEnable() {
  if (Runtime* runtime = Runtime::Current()) {
    EnabledComponents& enabled = runtime->enabledComponents();
    // Enabling again takes a new serial, which moves the canvas above others of equal order.
    enableSerial_ = ++enabled.canvasEnables;
    listed_.Join(enabled.canvases, this);
  }
  // Lays out at once, without waiting for the next LateTick.
  rectTransform().Refresh();
}

void Canvas::OnDisable() { listed_.Leave(this); }

void Canvas::RootsTopFirst(std::vector<Canvas*>& out) {
  out.clear();
  const Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  for (Canvas* c : runtime->enabledComponents().canvases) {
    if (c->isRootCanvas()) out.push_back(c);
  }
  // Serials are unique, so the order is total: a plain sort gives the stable result without the
  // temporary buffer a stable sort allocates every frame.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder > b->sortOrder;
    return a->enableSerial_ > b->enableSerial_;
  });
}

}  // namespace engine::ui
