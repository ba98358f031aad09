// Opening and closing a screen of 50 widgets with 5 state animations through the controller: the
// Open and Close calls plus one frame each, a whole animated cycle, and one frame while it animates.
// allocationsPerFrame: once the screen has been made, a frame that allocates fails the run.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "allocation_count.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "kodo/gui/base_popup_gui.h"
#include "kodo/gui/gui_controller.h"
#include "kodo/install.h"

namespace {

// 50 widgets: 5 panels that each scale in and out, each holding 9 plain children.
std::string ScreenJson() {
  std::string panels;
  for (int p = 0; p < 5; ++p) {
    std::string widgets;
    for (int w = 0; w < 9; ++w) widgets += std::string(w ? "," : "") + R"({"name": "Widget"})";
    panels += std::string(p ? "," : "") + R"({"name": "Panel", "components": [{"type": "GraphicScale",
        "visibleConfigs": {"Scale": [1, 1, 1], "TimeDo": 0.25},
        "hiddenConfigs": {"Scale": [0, 0, 0], "TimeDo": 0.25}}], "children": [)" +
              widgets + "]}";
  }
  return R"({"name": "BasePopupGUI", "components": [{"type": "BasePopupGUI"}, {"type": "GUIAnim"}],
      "children": [)" +
         panels + "]}";
}

class ScreenAssets {
 public:
  ScreenAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/GUI");
    std::ofstream(dir_ + "/GUI/BasePopupGUI.json") << ScreenJson();
    engine::Resources::SetRoot(dir_);
  }
  ~ScreenAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

constexpr float kFrame = 1.0f / 60.0f;

void BM_OpenCloseScreen(benchmark::State& state) {
  engine::Log::SetStderr(false);
  ScreenAssets assets;
  KodoExtension::Install();
  engine::Runtime rt;
  auto& controller = *KodoExtension::GUI::GUIController::Ins();
  if (!controller.GetGUI<KodoExtension::GUI::BasePopupGUI>()) {
    state.SkipWithError("screen template did not load");
    return;
  }
  // A few times first, so the screen is made and its storage (tween drivers too) grown: from then on an
  // open and close allocate nothing.
  for (int i = 0; i < 4; ++i) {
    controller.Open<KodoExtension::GUI::BasePopupGUI>();
    rt.Frame(kFrame);
    controller.Close<KodoExtension::GUI::BasePopupGUI>();
    rt.Frame(kFrame);
  }
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    controller.Open<KodoExtension::GUI::BasePopupGUI>();
    rt.Frame(kFrame);
    controller.Close<KodoExtension::GUI::BasePopupGUI>();
    rt.Frame(kFrame);
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, 2 * static_cast<double>(state.iterations()));
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_OpenCloseScreen)->Unit(benchmark::kMicrosecond);

// The whole cycle: shown, open, hidden and deactivated, 0.25 s each way at 60 frames per second.
void BM_FullOpenCloseCycle(benchmark::State& state) {
  engine::Log::SetStderr(false);
  ScreenAssets assets;
  KodoExtension::Install();
  engine::Runtime rt;
  auto& controller = *KodoExtension::GUI::GUIController::Ins();
  if (!controller.GetGUI<KodoExtension::GUI::BasePopupGUI>()) {
    state.SkipWithError("screen template did not load");
    return;
  }
  constexpr int kFramesEachWay = 16;
  // One cycle first makes the screen and grows storage.
  controller.Open<KodoExtension::GUI::BasePopupGUI>();
  for (int i = 0; i < kFramesEachWay; ++i) rt.Frame(kFrame);
  controller.Close<KodoExtension::GUI::BasePopupGUI>();
  for (int i = 0; i < kFramesEachWay; ++i) rt.Frame(kFrame);
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    controller.Open<KodoExtension::GUI::BasePopupGUI>();
    for (int i = 0; i < kFramesEachWay; ++i) rt.Frame(kFrame);
    controller.Close<KodoExtension::GUI::BasePopupGUI>();
    for (int i = 0; i < kFramesEachWay; ++i) rt.Frame(kFrame);
    allocations += warm.Made();
  }
  state.counters["frames"] = 2 * kFramesEachWay;
  bench_support::ReportAllocations(state, allocations,
                                   2.0 * kFramesEachWay * static_cast<double>(state.iterations()));
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_FullOpenCloseCycle)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileScreenAnimates(benchmark::State& state) {
  engine::Log::SetStderr(false);
  ScreenAssets assets;
  KodoExtension::Install();
  engine::Runtime rt;
  auto* gui = KodoExtension::GUI::GUIController::Ins()->GetGUI<KodoExtension::GUI::BasePopupGUI>();
  if (!gui) {
    state.SkipWithError("screen template did not load");
    return;
  }
  int frames = 0;
  gui->Open();
  for (int i = 0; i < 20; ++i) rt.Frame(kFrame);
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    // A fresh show every 10 frames keeps the five tweens running throughout.
    if (frames++ % 10 == 0) gui->Open();
    rt.Frame(kFrame);
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_FrameWhileScreenAnimates)->Unit(benchmark::kMicrosecond);

}  // namespace
