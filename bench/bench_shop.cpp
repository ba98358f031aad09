// The shop with 30 skins: the frame it opens on (Open, tabs and list, both previews dressed, one frame
// of the game), a warm frame while it is open (the game's frame plus the screen's draw list), and a
// switch between its tabs. The assets are the game's own, with the skin catalogue grown to 30 items.
// allocationsPerFrame: a warm frame with the shop open that allocates fails the run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "allocation_count.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_draw.h"
#include "game/datas/data_manager_s.h"
#include "game/gui/shop/shop_gui_s.h"
#include "game/install.h"
#include "kodo/gui/gui_controller.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSkins = 30;

// The game's assets seen through links, with Datas/_List/Skins listing the 7 authored skins and 23
// more made from the first one.
class ShopAssets {
 public:
  ShopAssets() {
    const fs::path real = engine::Resources::root();
    std::string pattern = (fs::temp_directory_path() / "vl-bench-shop-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    const fs::path root(dir_);
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "Datas") fs::create_directory_symlink(e.path(), root / e.path().filename());
    fs::create_directories(root / "Datas");
    for (const auto& e : fs::directory_iterator(real / "Datas")) {
      const auto name = e.path().filename();
      if (name == "_List" || name == "Skins") continue;
      if (e.is_directory()) {
        fs::create_directory_symlink(e.path(), root / "Datas" / name);
      } else {
        fs::create_symlink(e.path(), root / "Datas" / name);
      }
    }
    fs::create_directories(root / "Datas/_List");
    fs::create_directories(root / "Datas/Skins");
    for (const auto& e : fs::directory_iterator(real / "Datas/_List"))
      if (e.path().filename() != "Skins.json")
        fs::create_symlink(e.path(), root / "Datas/_List" / e.path().filename());
    std::string list =
        R"({"type": "ListShopDataS", "ID": "skins", "Avatar": "Sprites/Skins/street_runner", "Datas": [)";
    int n = 0;
    for (const auto& e : fs::directory_iterator(real / "Datas/Skins")) {
      fs::create_symlink(e.path(), root / "Datas/Skins" / e.path().filename());
      list += std::string(n++ ? "," : "") + "\"Datas/Skins/" + e.path().stem().string() + "\"";
    }
    for (; n < kSkins; ++n) {
      const std::string id = "bench_skin_" + std::to_string(n);
      std::ofstream(root / "Datas/Skins" / (id + ".json"))
          << R"({"type": "SkinDataS", "ID": ")" << id << R"(", "Name": ")" << id
          << R"(", "Avatar": "Sprites/Skins/neon_ninja", "Manager": "Datas/_List/Skins", "Price": 100,
                "ModelTemplate": "Models/Skins/neon_ninja"})";
      list += ",\"Datas/Skins/" + id + "\"";
    }
    std::ofstream(root / "Datas/_List/Skins.json") << list << "]}";
    previous_ = real.string();
    engine::Resources::SetRoot(dir_);
  }
  ~ShopAssets() {
    if (!previous_.empty()) engine::Resources::SetRoot(previous_);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool ok() const { return !previous_.empty(); }

 private:
  std::string dir_, previous_;
};

// The game installed, the catalogues loaded, the shop made once (as the start sequence prepares the
// screens of play) and opened and closed once, so its tabs, views and preview models exist.
struct ShopScene {
  explicit ShopScene(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::SettingsStore::SetCurrent(&store);
    engine::Screen::SetSize(720, 1280);
    Game::Install();
    if (!assets.ok()) {
      state.SkipWithError("no temporary asset folder");
      return;
    }
    data = engine::SceneObject::Create("DataManager")->AddComponent<DataManagerS>();
    for (int i = 0; i < 600 && !data->IsLoaded(); ++i) Frame();
    if (!data->IsLoaded() || data->ShopSkins()->Datas().size() != kSkins) {
      state.SkipWithError("catalogues did not load with 30 skins");
      return;
    }
    controller = KodoExtension::GUI::GUIController::Ins();
    if (!controller->Prepare<ShopGUIS>()) {
      state.SkipWithError("shop template did not load");
      return;
    }
    shop = controller->GetGUI<ShopGUIS>();
    Open();
    Close();
    ready = true;
  }
  ~ShopScene() {
    engine::Screen::Reset();
    engine::SettingsStore::SetCurrent(nullptr);
    engine::Log::SetStderr(true);
  }
  void Frame() {
    rt.resources().FinishReadsInFlight();
    rt.Frame(kFrame);
  }
  void Open() {
    shop->Open();
    Frame();
  }
  void Close() {
    shop->Close();
    for (int i = 0; i < 20; ++i) Frame();
  }

  engine::MemorySettingsStore store;
  ShopAssets assets;
  engine::Runtime rt;
  DataManagerS* data = nullptr;
  KodoExtension::GUI::GUIController* controller = nullptr;
  ShopGUIS* shop = nullptr;
  bool ready = false;
};

// The frame the shop opens on: Open (first tab, 30 views filled, both previews dressed) and one frame.
void BM_ShopOpenFrame(benchmark::State& state) {
  ShopScene scene(state);
  if (!scene.ready) return;
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.Open();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > worstMs) worstMs = ms;
    state.PauseTiming();
    scene.Close();
    state.ResumeTiming();
  }
  state.counters["worstMs"] = worstMs;
  state.counters["items"] = static_cast<double>(scene.shop->shopItemManager->UsingItems().size());
}
BENCHMARK(BM_ShopOpenFrame)->Unit(benchmark::kMicrosecond);

// A frame while the shop stands open: the game's frame (the turning preview included) and the screen
// UI's draw list, as the renderer asks for it.
void BM_FrameWithShopOpen(benchmark::State& state) {
  ShopScene scene(state);
  if (!scene.ready) return;
  scene.Open();
  engine::ui::DrawList list;
  for (int i = 0; i < 30; ++i) {
    scene.Frame();
    engine::ui::BuildScreenDrawList(720, 1280, list);
  }
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    scene.Frame();
    engine::ui::BuildScreenDrawList(720, 1280, list);
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithShopOpen)->Unit(benchmark::kMicrosecond);

// The same frame with the game alone (the shop closed), for the shop's share of it.
void BM_FrameWithShopClosed(benchmark::State& state) {
  ShopScene scene(state);
  if (!scene.ready) return;
  engine::ui::DrawList list;
  for (int i = 0; i < 30; ++i) {
    scene.Frame();
    engine::ui::BuildScreenDrawList(720, 1280, list);
  }
  for (auto _ : state) {
    scene.Frame();
    engine::ui::BuildScreenDrawList(720, 1280, list);
  }
}
BENCHMARK(BM_FrameWithShopClosed)->Unit(benchmark::kMicrosecond);

// Scrolling the 30 items, a step each frame from top to bottom and back, with the frame and the draw
// list: the views are laid out and drawn where they scroll to, and nothing is allocated.
void BM_ShopScrollFrame(benchmark::State& state) {
  ShopScene scene(state);
  if (!scene.ready) return;
  scene.Open();
  auto* scroll = scene.shop->shopItemManager->sceneObject()
                     .transform()
                     .parent()
                     ->sceneObject()
                     .GetComponent<engine::ui::ScrollRect>();
  if (!scroll) {
    state.SkipWithError("the item list has no ScrollRect");
    return;
  }
  engine::ui::DrawList list;
  int step = 0;
  auto frame = [&] {
    const int phase = step++ % 120;
    scroll->SetNormalizedPosition({0, 1 - (phase < 60 ? phase : 120 - phase) / 60.0f});
    scene.Frame();
    engine::ui::BuildScreenDrawList(720, 1280, list);
  };
  for (int i = 0; i < 240; ++i) frame();
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    frame();
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShopScrollFrame)->Unit(benchmark::kMicrosecond);

// A tab switch and back: the list refilled twice from its kept views, the previews restored.
void BM_ShopTabSwitch(benchmark::State& state) {
  ShopScene scene(state);
  if (!scene.ready) return;
  scene.Open();
  TabS* skins = scene.shop->SpawnedTabs()[0].Get();
  TabS* boards = scene.shop->SpawnedTabs()[1].Get();
  for (int i = 0; i < 3; ++i) {
    boards->Click();
    skins->Click();
  }
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    boards->Click();
    skins->Click();
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShopTabSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
