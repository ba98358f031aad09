/*
 * Checks real windows and the GL contexts they carry: what the shared window reports about itself,
 * that a lit box comes out white under each GL flavour, and that a zero size is refused with a
 * message. The first two tests skip when no context can be made. Failures arrive through an error
 * string that the call fills in.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "engine/render/detail/gl_api.h"
#include "engine/render/render_fixture.h"

using namespace engine;

namespace {

TEST(WindowTest, HiddenWindowHasAContextOfOneOfTheTwoFlavours) {
  std::string error;
  Window* window = render_test::SharedWindow(error);
  if (!window) GTEST_SKIP() << "no GL context here: " << error;
  // Made current first, because the flavour read from the GL layer below is compared with this
  // window's own.
  window->MakeCurrent();
  EXPECT_EQ(window->drawableWidth(), render_test::kWidth);
  EXPECT_EQ(window->drawableHeight(), render_test::kHeight);
  EXPECT_FLOAT_EQ(window->dpiScale(), 1.0f);
  EXPECT_TRUE(window->glFlavor() == gl::Flavor::Es3 || window->glFlavor() == gl::Flavor::Core33);
  EXPECT_EQ(gl::CurrentFlavor(), window->glFlavor());
  EXPECT_NE(window->glVersion().find("OpenGL"), std::string::npos);
  EXPECT_FALSE(window->videoDriver().empty());
}

// The same shaders must build and draw on both flavours. A window of its own per flavour; the shared
// window loads its table again when it is next made current.
TEST(WindowTest, EachGlFlavourDrawsTheSameLitBox) {
  std::string error;
  if (!render_test::SharedWindow(error)) GTEST_SKIP() << "no GL context here: " << error;
  Log::SetStderr(false);
  RegisterRenderTypes();
  int drawn = 0;
  // A flavour not offered here is printed and passed over; the count checked after the loop stops
  // the test from passing when neither one drew.
  for (const gl::Flavor flavor : {gl::Flavor::Es3, gl::Flavor::Core33}) {
    const char* name = flavor == gl::Flavor::Es3 ? "GL ES 3.0" : "GL 3.3 core";
    SCOPED_TRACE(name);
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.flavor = flavor;
    std::unique_ptr<Window> window = Window::Create(options, error);
    if (!window) {
      std::cout << name << " not offered here: " << error << "\n";
      continue;
    }
    EXPECT_EQ(window->glFlavor(), flavor);
    // Declared after the window, so it is destroyed before it at the end of each pass.
    Runtime rt;
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -3});
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::LookRotation({0, 0, 1}));
    sun->AddComponent<Light>();
    SceneObject* box = SceneObject::Create("Box");
    box->AddComponent<MeshFilter>();
    box->AddComponent<MeshRenderer>();
    Renderer& r = Renderer::Of(rt);
    r.SetPresentToWindow(false);
    ASSERT_TRUE(r.RenderFrame(64, 64));
    CpuImage image;
    ASSERT_TRUE(r.ReadPixels(image));
    // The face towards the camera takes the full sun: white.
    const std::uint8_t* centre = &image.rgba[(32 * 64 + 32) * 4];
    // Row 32, column 32 of a 64-pixel-wide image at four bytes a pixel: offset (32 * 64 + 32) * 4
    // = 8320.
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 255);
    ++drawn;
  }
  EXPECT_GT(drawn, 0);
  Log::SetStderr(true);
}

TEST(WindowTest, SizeBelowOnePixelIsRefusedWithTheSize) {
  std::string error;
  WindowOptions options;
  // Only the width is set; the 720 expected in the message is the default height.
  options.width = 0;
  EXPECT_EQ(Window::Create(options, error), nullptr);
  EXPECT_NE(error.find("0x720"), std::string::npos) << error;
}

}  // namespace
