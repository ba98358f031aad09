#pragma once
// A hidden 320 x 180 window shared by the process, a fresh runtime per test with its own asset folder
// (materials and textures written by the test), and helpers to place shapes, a camera and the sun.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/cpu_image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/store/log_capture.h"
#include "engine/store/temp_dir.h"

namespace render_test {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 180;

struct Rgba {
  int r, g, b, a;
};

/// One window for the whole test program: SDL does not like being started and stopped repeatedly.
inline engine::Window* SharedWindow(std::string& error) {
  static std::string failure;
  static engine::Window* window = [] {
    // Render without a display unless told otherwise; one software thread keeps timings repeatable.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    return engine::Window::Create(options, failure).release();
  }();
  error = failure;
  return window;
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = SharedWindow(error);
    if (!window_) GTEST_SKIP() << "no GL context here: " << error;
    window_->MakeCurrent();
    engine::Log::SetStderr(false);
    engine::RegisterRenderTypes();
    savedRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(assets_.path());
  }
  void TearDown() override {
    if (!savedRoot_.empty()) engine::Resources::SetRoot(savedRoot_);
    engine::Log::SetStderr(true);
  }

  /// The runtime's renderer. Tests read the offscreen target only: Mesa holds on to the hidden
  /// window's back buffer once something is copied there, which the leak checker then reports.
  engine::Renderer& renderer() { return Quiet(engine::Renderer::Of(rt)); }
  static engine::Renderer& Quiet(engine::Renderer& r) {
    r.SetPresentToWindow(false);
    return r;
  }

  /// Writes <asset root>/<path>.json.
  void WriteAsset(const std::string& path, const std::string& json) {
    const std::filesystem::path file = std::filesystem::path(assets_.path()) / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  /// A camera at `eye` looking at `target`.
  engine::Camera* AddCamera(engine::Vector3 eye, engine::Vector3 target, float fov = 60) {
    engine::SceneObject* o = engine::SceneObject::Create("Main Camera");
    o->SetTag(engine::Camera::kMainCameraTag);
    o->transform().SetPosition(eye);
    o->transform().LookAt(target);
    auto* cam = o->AddComponent<engine::Camera>();
    cam->fieldOfView = fov;
    return cam;
  }

  /// A sun shining along `forward`.
  engine::Light* AddSun(engine::Vector3 forward, float intensity = 1, bool shadows = false) {
    engine::SceneObject* o = engine::SceneObject::Create("Sun");
    o->transform().SetRotation(engine::Quaternion::LookRotation(forward));
    auto* light = o->AddComponent<engine::Light>();
    light->intensity = intensity;
    light->shadows = shadows;
    return light;
  }

  engine::MeshRenderer* AddShape(const char* name, engine::MeshPrimitive shape, engine::Vector3 at,
                                 engine::Vector3 scale, const std::string& material, bool isStatic = false) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<engine::MeshFilter>()->primitive = shape;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->material = engine::AssetRef<engine::Material>(material);
    r->isStatic = isStatic;
    return r;
  }

  /// Draws one frame and reads it back.
  engine::CpuImage Render() {
    engine::CpuImage image;
    EXPECT_TRUE(renderer().RenderFrame(kWidth, kHeight));
    EXPECT_TRUE(renderer().ReadPixels(image));
    return image;
  }

  /// The pixel where a world point lands (rows counted from the top).
  static Rgba At(const engine::CpuImage& image, int x, int yFromTop) {
    const std::uint8_t* p = &image.rgba[static_cast<std::size_t>(yFromTop * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba AtWorld(const engine::CpuImage& image, engine::Vector3 world) const {
    const engine::Camera* cam = engine::Camera::main();
    const engine::Matrix4 vp =
        engine::Matrix4::Perspective(cam->fieldOfView, static_cast<float>(kWidth) / kHeight,
                                     cam->nearClipPlane, cam->farClipPlane) *
        engine::Matrix4::View(cam->transform().position(), cam->transform().rotation());
    const engine::Vector3 ndc = vp.MultiplyPointProjective(world);
    const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth);
    const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight);
    return At(image, std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
  }

  static int Brightness(Rgba c) { return c.r + c.g + c.b; }

  testing_support::LogCapture logs;
  testing_support::TempDir assets_;
  engine::Runtime rt;

 private:
  engine::Window* window_ = nullptr;
  std::string savedRoot_;
};

inline void ExpectColor(Rgba got, Rgba want, int tolerance = 3) {
  EXPECT_NEAR(got.r, want.r, tolerance) << "red";
  EXPECT_NEAR(got.g, want.g, tolerance) << "green";
  EXPECT_NEAR(got.b, want.b, tolerance) << "blue";
}

}  // namespace render_test
