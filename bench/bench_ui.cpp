// One frame of the UI model with 500 widgets: 10 grid panels of 49 image buttons in a vertical layout
// under a scaled canvas. Per frame: the canvas's late-tick layout walk plus one tap (a pointer down and
// up, each a hit test) on a button in the last panel, the deepest place to search. Target: <= 0.2 ms.
// allocationsPerFrame: a warm frame that allocates fails the run.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct UiScene {
  Runtime rt;
  Canvas* canvas = nullptr;
  EventSystem* es = nullptr;
  Button* target = nullptr;
  int clicks = 0;

  UiScene() {
    Screen::SetSize(1080, 1920);
    es = &EventSystem::Ensure();
    SceneObject* root = SceneObject::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    SceneObject* list = SceneObject::Create("List", root);
    RectTransform::Require(*list).Stretch();
    list->AddComponent<VerticalLayoutGroup>()->spacing = 4;
    for (int p = 0; p < 10; ++p) {
      SceneObject* panel = SceneObject::Create("Panel", list);
      RectTransform::Require(*panel).SetSizeDelta({720, 124});
      panel->AddComponent<Image>()->raycastTarget = false;
      auto* grid = panel->AddComponent<GridLayoutGroup>();
      grid->cellSize = {100, 58};
      grid->spacing = {2, 4};
      grid->constraint = GridConstraint::FixedColumnCount;
      grid->constraintCount = 7;
      for (int w = 0; w < 49; ++w) {
        SceneObject* item = SceneObject::Create("Item", panel);
        item->AddComponent<Image>();
        target = item->AddComponent<Button>();
      }
    }
    // Settle: creation hooks, first frames, one full layout.
    rt.Frame(1.0f / 60);
    rt.Frame(1.0f / 60);
    // One tap first: the pointer's first use makes the input devices and grows the event lists.
    const Vector2 tap = TargetCentre();
    es->PointerDown(0, tap);
    es->PointerUp(0, tap);
    rt.Frame(1.0f / 60);
    target->onClick.Subscribe([this] { ++clicks; });
  }
  ~UiScene() { Screen::Reset(); }

  Vector2 TargetCentre() const {
    Vector3 c[4];
    target->rectTransform().GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
};

void BM_UiFrame500Widgets(benchmark::State& state) {
  Log::SetStderr(false);
  UiScene s;
  const Vector2 tap = s.TargetCentre();
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    s.canvas->UpdateLayout();
    s.es->PointerDown(0, tap);
    s.es->PointerUp(0, tap);
    allocations += warm.Made();
  }
  if (s.clicks != static_cast<int>(state.iterations()))
    state.SkipWithError("the tap missed the button");
  else
    bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
  Log::SetStderr(true);
}
BENCHMARK(BM_UiFrame500Widgets)->Unit(benchmark::kMicrosecond);

// The same with a whole host frame around it (ticks, routines, services, late ticks).
void BM_UiRuntimeFrame500Widgets(benchmark::State& state) {
  Log::SetStderr(false);
  UiScene s;
  const Vector2 tap = s.TargetCentre();
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    s.es->PointerDown(0, tap);
    s.es->PointerUp(0, tap);
    s.rt.Frame(1.0f / 60);
    allocations += warm.Made();
  }
  if (s.clicks != static_cast<int>(state.iterations()))
    state.SkipWithError("the tap missed the button");
  else
    bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
  Log::SetStderr(true);
}
BENCHMARK(BM_UiRuntimeFrame500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
