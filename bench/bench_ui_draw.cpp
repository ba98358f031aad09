// Building the UI draw lists the renderer uploads each frame.
//   BM_ScreenDrawListPlayHud: the play screen and the coin bar, as authored in assets/GUI, at 1280 x 720
//   (and at the phone's 720 x 1280).
//   BM_ScreenDrawListTextHeavy: 40 wrapped Chinese and Latin texts (a shop or settings page).
//   BM_WorldDrawList20Labels: twenty rider names over their heads.
// Counters: vertices and draw commands in the list, and heap allocations per build (0 once warm, but
// for the one of Canvas::RootsTopFirst, whose stable sort takes a temporary buffer on every call).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "allocation_count.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_draw.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/play_gui_s.h"
#include "game/install.h"
#include "kodo/gui/gui_controller.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr float kFrame = 1.0f / 60;

// `list` must be the object that `build` fills: the loop reads its data pointer, and the counters
// read its sizes after the last build. A caller therefore captures its DrawList by reference in
// the lambda and passes the same one here.
template <class Build>
void Run(benchmark::State& state, Build build, const DrawList& list) {
  build();  // warm: glyphs rasterised, storage grown
  build();
  long allocations = 0;
  for (auto _ : state) {
    // Made afresh in each iteration, so Made() covers one build; the sum is divided by the
    // iteration count at the end.
    bench_support::WarmFrame warm;
    build();
    allocations += warm.Made();
    // Marks the result as used, so the optimiser cannot drop the build as work without effect.
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
  state.counters["commands"] = static_cast<double>(list.commands.size());
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
}

void BM_ScreenDrawListPlayHud(benchmark::State& state) {
  Log::SetStderr(false);
  Game::Install();
  // The two ranges come from the Args pairs of the registration: 1280 and 720 in the first run,
  // 720 and 1280 in the second.
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  {
    // The inner block destroys the draw list and then the runtime with its screens before
    // Screen::Reset runs below.
    Runtime rt;
    Screen::SetSize(w, h);
    auto& controller = *KodoExtension::GUI::GUIController::Ins();
    // Both screens have to open, or the vertex and command counters would describe only part of
    // the HUD.
    if (!controller.Open<PlayGUIS>() || !controller.Open<CurrencyGUIS>()) {
      state.SkipWithError("the play screen or the coin bar did not load");
      return;
    }
    // 60 frames of 1/60 s advance the game by one second.
    for (int i = 0; i < 60; ++i) rt.Frame(kFrame);  // past the show animations
    DrawList list;
    Run(
        state, [&] { BuildScreenDrawList(w, h, list); }, list);
  }
  Screen::Reset();
  Log::SetStderr(true);
}
BENCHMARK(BM_ScreenDrawListPlayHud)->Args({1280, 720})->Args({720, 1280})->Unit(benchmark::kMicrosecond);

void BM_ScreenDrawListTextHeavy(benchmark::State& state) {
  Log::SetStderr(false);
  {
    Runtime rt;
    Screen::SetSize(1280, 720);
    SceneObject* root = SceneObject::Create("Shop");
    auto* canvas = root->AddComponent<Canvas>();
    // Equal to the screen size set above; the grid below is worked out for the same 1280 x 720.
    root->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
    for (int i = 0; i < 40; ++i) {
      SceneObject* cell = SceneObject::Create("Cell", root);
      RectTransform& rt2 = RectTransform::Require(*cell);
      rt2.anchorMin = rt2.anchorMax = {0, 0};
      // Eight columns and five rows, the row taken by integer division. Cell 39 is column 7, row
      // 4, so it lands at x = 80 + 1120 = 1200 and y = 70 + 560 = 630. Steps of 160 and 140 leave
      // gaps of 10 between cells of 150 x 130.
      rt2.anchoredPosition = {80.0f + 160 * static_cast<float>(i % 8),
                              70.0f + 140 * static_cast<float>(i / 8)};
      rt2.SetSizeDelta({150, 130});
      cell->AddComponent<Image>()->color = {0.1f, 0.15f, 0.25f, 0.8f};
      SceneObject* label = SceneObject::Create("Label", cell);
      RectTransform::Require(*label).Stretch();
      auto* text = label->AddComponent<Text>();
      // `+` binds tighter than `?:`, so the condition picks between two whole strings: odd cells
      // are Chinese, even ones Latin, which makes the text draw on glyphs of both scripts.
      text->text = i % 2 ? "关卡 " + std::to_string(i) + "/40 已锁"
                         : "Stage " + std::to_string(i) + " locked, ride on";
      text->fontSize = 24;
      text->alignment = TextAnchor::MiddleCenter;
    }
    (void)canvas;
    // The canvas lays itself out in the frame's late tick, so one frame has to pass before the
    // list is built.
    rt.Frame(kFrame);
    DrawList list;
    Run(
        state, [&] { BuildScreenDrawList(1280, 720, list); }, list);
  }
  Screen::Reset();
  Log::SetStderr(true);
}
BENCHMARK(BM_ScreenDrawListTextHeavy)->Unit(benchmark::kMicrosecond);

void BM_WorldDrawList20Labels(benchmark::State& state) {
  Log::SetStderr(false);
  {
    Runtime rt;
    SceneObject* eye = SceneObject::Create("Camera");
    eye->transform().SetPosition({0, 5, -20});
    eye->transform().LookAt({0, 0, 0});
    eye->AddComponent<Camera>();
    for (int i = 0; i < 20; ++i) {
      SceneObject* o = SceneObject::Create("Rider");
      // Five columns 3 apart and four rows 4 deep: rider 19 stands at x = 12, z = 12. Every row
      // has z >= 0, in front of the camera, which looks from z = -20 towards the origin.
      o->transform().SetPosition({static_cast<float>(i % 5) * 3, 2.7f, static_cast<float>(i / 5) * 4});
      auto* label = o->AddComponent<TextLabel>();
      label->text = i % 2 ? "骑手" + std::to_string(i) : "Rider " + std::to_string(i);
      label->fontSize = 0.4f;
    }
    rt.Frame(kFrame);
    DrawList list;
    Run(
        state, [&] { BuildWorldDrawList(list); }, list);
  }
  Log::SetStderr(true);
}
BENCHMARK(BM_WorldDrawList20Labels)->Unit(benchmark::kMicrosecond);

}  // namespace
