// One frame of a course-sized scene at 1280 x 720: 500 static boxes in four materials, 20 moving
// objects, a rider of 12 parts, a particle effect of about 200 dots and a UI list of 200 quads.
// BM_RenderSubmit times the renderer's work on this thread (culling, sorting, batches, uploads, GL
// calls) with the GPU drained outside the timing; BM_RenderFrameFinished includes the software
// rasteriser finishing the frame. Counters are per frame; allocations and buffer growths are for
// warm frames and should read 0 (bufferGrowths is the total over the timed frames); prepareMs is
// the renderer's own CPU work before it calls GL. allocationsPerFrame counts every heap allocation of the
// game frame and the drawing (a warm frame that allocates fails the run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/assets/resources.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/window.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace {

// Both the window and the RenderFrame calls take this size. The UI clip rectangle in Course
// repeats the 1280 as a literal, so a new width has to be changed there too.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The window is made on the first call and shared by both benchmarks. release() gives up
// ownership, so it lives until the process ends. A failed creation is remembered as null as well:
// it is logged once, not retried, and every benchmark that asks then skips.
engine::Window* BenchWindow() {
  static engine::Window* window = [] {
    // The last argument 0 keeps a driver already set in the environment; offscreen is only the
    // default. It has to be set before Window::Create.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    engine::Window* w = engine::Window::Create(options, error).release();
    if (!w) engine::Log::Error("bench_render: " + error);
    return w;
  }();
  return window;
}

// The scene with its runtime, material files and prebuilt UI. savedRoot is read as a member
// initialiser, before the constructor body changes the root. The UI commands point at atlas and
// the UI builder captures this, so a Course must stay at one address while its renderer is in use.
struct Course {
  std::string assets = (std::filesystem::temp_directory_path() / "vl-bench-render").string();
  std::string savedRoot = engine::Resources::root();
  engine::Runtime rt;
  std::vector<engine::Transform*> movers;
  engine::Transform* rider = nullptr;
  engine::ParticleSystem* dust = nullptr;
  engine::CpuImage atlas;
  engine::ui::DrawList ui;
  float t = 0;

  // Writes a material where the constructor's "Materials/<name>" references find it under the
  // resource root. The temporary stream closes at the end of the statement, so the file is
  // complete before a shape refers to it.
  void Material(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(assets + "/Materials");
    std::ofstream(assets + "/Materials/" + name + ".json") << json;
  }

  engine::SceneObject* Shape(engine::SceneObject* parent, engine::MeshPrimitive p, engine::Vector3 at,
                             engine::Vector3 scale, const char* material, bool isStatic) {
    engine::SceneObject* o = engine::SceneObject::Create("shape", parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<engine::MeshFilter>()->primitive = p;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->material = engine::AssetRef<engine::Material>(material);
    r->isStatic = isStatic;
    return o;
  }

  Course() {
    engine::Log::SetStderr(false);
    engine::RegisterRenderTypes();
    engine::Resources::SetRoot(assets);
    Material("Stone", R"({"type": "Material", "color": "#9A9A9AFF"})");
    Material("Grass", R"({"type": "Material", "color": "#5FA050FF"})");
    Material("Metal", R"({"type": "Material", "color": "#B0B8C8FF", "emission": [0.05, 0.05, 0.08, 1]})");
    Material("Glass", R"({"type": "Material", "color": [0.6, 0.8, 1, 0.4], "transparent": true})");
    Material("Rider", R"({"type": "Material", "color": "#E04030FF"})");
    const char* kinds[] = {"Materials/Stone", "Materials/Grass", "Materials/Metal", "Materials/Glass"};
    for (int i = 0; i < 500; ++i) {
      const auto shape = i % 5 == 0 ? engine::MeshPrimitive::Ramp : engine::MeshPrimitive::Box;
      // A grid of 25 columns and 20 rows, 3 units apart, with the height cycling through seven
      // steps. i / 25 must stay an integer division to give the row: i = 26 lands at x = -33, y =
      // 2.5, z = 8. The four materials take turns, so 125 shapes are transparent Glass.
      Shape(nullptr, shape,
            {static_cast<float>(i % 25) * 3.0f - 36, static_cast<float>(i % 7) * 0.5f,
             static_cast<float>(i / 25) * 3.0f + 5},
            {2, 1, 2}, kinds[i % 4], true);
    }
    for (int i = 0; i < 20; ++i) {
      const auto shape = i % 2 ? engine::MeshPrimitive::Cylinder : engine::MeshPrimitive::Sphere;
      // Advance recomputes x from the index in this list with the same formula, so the order here
      // has to match it.
      movers.push_back(
          &Shape(nullptr, shape, {static_cast<float>(i) * 2 - 20, 3, 12}, {1, 1, 1}, "Materials/Metal", false)
               ->transform());
    }
    engine::SceneObject* body = engine::SceneObject::Create("Rider");
    // The parts are children of this object, so Advance moves the whole rider by setting one
    // position.
    rider = &body->transform();
    Shape(body, engine::MeshPrimitive::Box, {0, 0.4f, 0}, {0.5f, 0.3f, 1.6f}, "Materials/Metal", false);
    Shape(body, engine::MeshPrimitive::Cylinder, {0, 0.3f, 0.7f}, {0.6f, 0.15f, 0.6f}, "Materials/Metal",
          false);
    Shape(body, engine::MeshPrimitive::Cylinder, {0, 0.3f, -0.7f}, {0.6f, 0.15f, 0.6f}, "Materials/Metal",
          false);
    Shape(body, engine::MeshPrimitive::Capsule, {0, 1.2f, 0}, {0.45f, 0.8f, 0.3f}, "Materials/Rider", false);
    Shape(body, engine::MeshPrimitive::Sphere, {0, 1.8f, 0}, {0.35f, 0.35f, 0.35f}, "Materials/Rider", false);
    // Mirrors each limb across x = 0: an offset of 0.3 gives one part at -0.3 and one at 0.3.
    for (float side : {-1.0f, 1.0f}) {
      Shape(body, engine::MeshPrimitive::Capsule, {side * 0.3f, 1.3f, 0.2f}, {0.14f, 0.5f, 0.14f},
            "Materials/Rider", false);
      Shape(body, engine::MeshPrimitive::Capsule, {side * 0.35f, 1.05f, 0.45f}, {0.12f, 0.45f, 0.12f},
            "Materials/Rider", false);
      Shape(body, engine::MeshPrimitive::Capsule, {side * 0.15f, 0.75f, 0}, {0.16f, 0.55f, 0.16f},
            "Materials/Rider", false);
      Shape(body, engine::MeshPrimitive::Box, {side * 0.15f, 0.45f, 0.15f}, {0.14f, 0.1f, 0.3f},
            "Materials/Rider", false);
    }
    engine::SceneObject* fx = engine::SceneObject::Create("Dust", body);
    dust = fx->AddComponent<engine::ParticleSystem>();
    // 200 particles a second, each living one second, settle at about 200 alive. The warm-up in
    // RenderBench has to last longer than that second.
    dust->rateOverTime = 200;
    dust->startLifetime = {1, 1};
    dust->startSpeed = {1, 2};
    dust->startSize = {0.2f, 0.4f};
    dust->simulationSpace = engine::ParticleSimulationSpace::World;

    engine::SceneObject* cam = engine::SceneObject::Create("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0, 6, -10});
    cam->transform().LookAt({0, 1, 20});
    engine::SceneObject* sun = engine::SceneObject::Create("Sun");
    sun->transform().SetRotation(engine::Quaternion::Euler(50, 30, 0));
    sun->AddComponent<engine::Light>()->shadows = true;
    engine::RenderSettings::fog() = true;

    // 200 quads in 10 commands of a 256 x 256 atlas, every other one clipped.
    atlas.Resize(256, 256);
    // 20 quads to a row, 60 apart and 50 wide: q = 25 starts at x = 320, y = 80.
    for (int q = 0; q < 200; ++q) {
      const float x = static_cast<float>(q % 20) * 60 + 20, y = static_cast<float>(q / 20) * 60 + 20;
      // Taken before the four vertices are added, so it is the index of the quad's first corner.
      // For q = 25 it is 100, and the two triangles are 100, 101, 102 and 100, 102, 103.
      const auto base = static_cast<std::uint32_t>(ui.vertices.size());
      ui.vertices.push_back({{x, y, 0}, {0, 1}, 0xc0ffffffu});
      ui.vertices.push_back({{x + 50, y, 0}, {1, 1}, 0xc0ffffffu});
      ui.vertices.push_back({{x + 50, y + 50, 0}, {1, 0}, 0xc0ffffffu});
      ui.vertices.push_back({{x, y + 50, 0}, {0, 0}, 0xc0ffffffu});
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + i);
    }
    // One command covers one row: 20 quads of 6 indices are 120, and ten commands use up all 1200
    // indices. A change to the quad count must be carried over here.
    for (std::uint32_t c = 0; c < 10; ++c) {
      engine::ui::Rect clip = c % 2 ? engine::ui::Rect{0, 0, 1280, 400} : engine::ui::Rect{};
      ui.commands.push_back({{&atlas, ""}, c * 120, 120, clip, c % 3 == 0});
    }
    // The list is copied out, so the prebuilt one stays intact and each frame draws the same UI.
    Renderer().SetUiBuilders([this](int, int, engine::ui::DrawList& out) { out = ui; }, nullptr);
    Renderer().SetPresentToWindow(false);
  }
  // This body runs before the members are destroyed, so the root is restored and the files are
  // deleted while the runtime still exists. The error_code overload keeps a failed delete from
  // throwing out of the destructor.
  ~Course() {
    engine::Resources::SetRoot(savedRoot);
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
  }

  engine::Renderer& Renderer() { return engine::Renderer::Of(rt); }

  /// Moves what moves and runs a frame of the game loop (particles advance there).
  void Advance() {
    // A fixed step instead of the clock: positions depend only on the number of frames run, so
    // runs are comparable.
    t += 1.0f / 60;
    for (std::size_t i = 0; i < movers.size(); ++i) {
      movers[i]->SetPosition({static_cast<float>(i) * 2 - 20, 3 + std::sin(t + static_cast<float>(i)), 12});
    }
    // z grows by one unit per simulated second, from 8, and is about 10 after the 120 warm-up
    // frames; a longer run takes the rider further.
    rider->SetPosition({std::sin(t) * 3, 0.5f, 8 + t});
    // Runs after the positions are set, so the frame works with the new ones.
    rt.Frame(1.0f / 60);
  }
};

// Expects allocations and prepareMs already averaged and bufferGrowths already summed by
// RenderBench; the other figures are shown as they come.
void Report(benchmark::State& state, const engine::RenderStats& s) {
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["shadowDraws"] = s.shadowDrawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["particles"] = s.particles;
  state.counters["dynamicBatches"] = s.dynamicBatches;
  state.counters["dynBatchedRenderers"] = s.dynamicBatchedRenderers;
  state.counters["allocsPerFrame"] = static_cast<double>(s.allocations);
  state.counters["bufferGrowths"] = s.bufferGrowths;
  state.counters["prepareMs"] = s.prepareMs;
}

// Shared body of both benchmarks; finish decides whether the wait for the GPU falls inside the
// timing. The library may call it several times while it looks for an iteration count, and each
// call builds a new Course and warms it up again.
void RenderBench(benchmark::State& state, bool finish) {
  if (!BenchWindow()) {
    state.SkipWithError("no GL context (see the log)");
    return;
  }
  Course course;
  engine::Renderer& r = course.Renderer();
  // Two seconds of play: the particle effect reaches its steady count and every buffer its size.
  for (int i = 0; i < 120; ++i) {
    course.Advance();
    r.RenderFrame(kWidth, kHeight);
  }
  // Drains what the warm-up queued, so the first timed frame does not pay for it.
  r.Finish();
  std::uint64_t allocations = 0;
  int growths = 0;
  double prepare = 0;
  long heapAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Made before Advance and read after the drawing, so it counts the game frame's allocations
    // too, although that part is not timed.
    bench_support::WarmFrame warm;
    course.Advance();
    state.ResumeTiming();
    r.RenderFrame(kWidth, kHeight);
    if (finish) {
      r.Finish();
    } else {
      // The wait is untimed but still needed: without it, this frame's unfinished GPU work would
      // run into the next frame's timing.
      state.PauseTiming();
      r.Finish();
      state.ResumeTiming();
    }
    heapAllocations += warm.Made();
    // The renderer's stats are added up frame by frame, because the copy taken after the loop
    // serves only for the last frame's figures.
    allocations += r.stats().allocations;
    growths += r.stats().bufferGrowths;
    prepare += r.stats().prepareMs;
  }
  // Draw calls, triangles and the like are those of the last frame; the three fields below are
  // replaced with figures for the whole run.
  engine::RenderStats s = r.stats();
  // A whole-number division: 25 allocations over 10 frames show as 2. The growths stay a total, so
  // even a single one is visible.
  s.allocations = allocations / static_cast<std::uint64_t>(state.iterations());
  s.bufferGrowths = growths;
  s.prepareMs = prepare / static_cast<double>(state.iterations());
  Report(state, s);
  // Gets the total and the frame count, one frame per iteration.
  bench_support::ReportAllocations(state, heapAllocations, static_cast<double>(state.iterations()));
}

void BM_RenderSubmit(benchmark::State& state) { RenderBench(state, false); }
void BM_RenderFrameFinished(benchmark::State& state) { RenderBench(state, true); }

BENCHMARK(BM_RenderSubmit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMillisecond);

}  // namespace
