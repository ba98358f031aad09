#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/store/log_capture.h"

using engine::LogLevel;

namespace {

// A complaint that holds every frame is one line per renderer. No GL context needed: the size comes first.
TEST(RendererLogTest, EachFrameFaultIsOneLinePerRenderer) {
  testing_support::LogCapture logs;
  engine::Log::SetStderr(false);
  {
    engine::Runtime rt;
    engine::Renderer& renderer = engine::Renderer::Of(rt);
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(renderer.RenderFrame(0, 720));
    EXPECT_FALSE(renderer.RenderFrame(-4, -4));
    EXPECT_EQ(logs.Count(LogLevel::Error, {"frame size 0x720 must be at least 1x1"}), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, {"frame size"}), 1);
  }
  engine::Runtime next;
  EXPECT_FALSE(engine::Renderer::Of(next).RenderFrame(0, 1));
  EXPECT_EQ(logs.Count(LogLevel::Error, {"frame size"}), 2);
  engine::Log::SetStderr(true);
}

}  // namespace
