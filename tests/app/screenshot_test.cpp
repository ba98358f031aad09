// The app draws what a player would see: a headless run with --screenshot writes a PNG of its last
// frame at the asked size, with a picture in it; F12 in a window writes one into the data directory;
// without a display a windowed start says so and runs headless; bad screen options are refused.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_runner.h"
#include "engine/render/cpu_image.h"
#include "engine/render/image_file.h"

namespace fs = std::filesystem;

namespace {

// Runs `program` (the app unless given) with some variables of the child's environment replaced (an
// empty value removes one).
int RunWith(const std::map<std::string, std::string>& env, std::vector<std::string> args,
            std::string program = VL_APP_PATH) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (!env.contains(var.substr(0, var.find('=')))) vars.push_back(var);
  }
  for (const auto& [name, value] : env) {
    if (!value.empty()) vars.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<char*> argv{program.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
int RunAppWith(const std::map<std::string, std::string>& env, std::vector<std::string> args) {
  return RunWith(env, std::move(args));
}

const std::map<std::string, std::string> kOffscreen = {
    {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"LP_NUM_THREADS", "1"}};

fs::path FreshDir(const std::string& tag) {
  const fs::path dir = fs::temp_directory_path() / ("vl_shot_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

// A drawn scene, not a cleared target: many colours, light and dark parts, and rows that are not the
// sky's plain gradient.
void ExpectDrawnScene(const engine::CpuImage& image) {
  std::set<std::uint32_t> colours;
  double sum = 0, sumSq = 0;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &image.rgba[i * 4];
    std::uint32_t packed = 0;
    std::memcpy(&packed, p, 4);
    colours.insert(packed);
    const double luma = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    sum += luma;
    sumSq += luma * luma;
  }
  const double mean = sum / static_cast<double>(pixels);
  const double spread = std::sqrt(sumSq / static_cast<double>(pixels) - mean * mean);
  EXPECT_GT(colours.size(), 200u);
  EXPECT_GT(spread, 12.0) << "mean luma " << mean;
  // The sky alone is a vertical gradient, the same all along each row: the course and the rider break it.
  int brokenRows = 0;
  for (int y = 0; y < image.height; ++y) {
    double lo = 255, hi = 0;
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      const double luma = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      lo = std::min(lo, luma);
      hi = std::max(hi, luma);
    }
    if (hi - lo > 20) ++brokenRows;
  }
  EXPECT_GT(brokenRows, image.height / 2);
}

TEST(ScreenshotTest, AHeadlessRunWritesItsLastFrameAtTheAskedSize) {
  const fs::path dir = FreshDir("headless");
  const fs::path png = dir / "out.png";
  ASSERT_EQ(RunAppWith(kOffscreen, {"--headless", "--frames", "240", "--size", "360x640", "--screenshot",
                                    png.string(), "--data-dir", dir.string(), "--name", "Rider"}),
            0);
  const std::string log = apptest::ReadFile(dir / "vaultline.log");
  EXPECT_NE(log.find("vaultline: screenshot " + png.string()), std::string::npos);
  // The course with the rider and the HUD stays within the draw-call budget.
  const auto at = log.find("vaultline: frame drawn with ");
  ASSERT_NE(at, std::string::npos);
  const int drawCalls = std::atoi(log.c_str() + at + std::strlen("vaultline: frame drawn with "));
  EXPECT_GT(drawCalls, 0);
  EXPECT_LE(drawCalls, 150);

  engine::CpuImage image;
  std::string error;
  ASSERT_TRUE(engine::LoadPngFile(png.string(), image, error)) << error;
  EXPECT_EQ(image.width, 360);
  EXPECT_EQ(image.height, 640);

  ExpectDrawnScene(image);
  fs::remove_all(dir);
}

// A real X window on a virtual display: the course, the rider and the HUD, as a desktop shows them.
TEST(ScreenshotTest, UnderXvfbTheWindowShowsTheCourseTheRiderAndTheHud) {
  const char* xvfb = "/usr/bin/xvfb-run";
  if (::access(xvfb, X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed (./run installs it)";
  const fs::path dir = FreshDir("xvfb");
  const fs::path png = dir / "window.png";
  // SDL's X11 backend loads libdbus, which keeps a buffer until exit: not ours to free.
  const fs::path supp = dir / "lsan.supp";
  fs::create_directories(dir);
  std::ofstream(supp) << "leak:libdbus-1.so\n";
  const std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "x11"},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"LP_NUM_THREADS", "1"},
                                                  {"LSAN_OPTIONS", "suppressions=" + supp.string()}};
  ASSERT_EQ(RunWith(env,
                    {"-a", "-s", "-screen 0 1280x720x24", VL_APP_PATH, "--frames", "240", "--size", "360x640",
                     "--screenshot", png.string(), "--data-dir", dir.string(), "--name", "Rider"},
                    xvfb),
            0)
      << apptest::ReadFile(dir / "vaultline.log").substr(0, 600);
  const std::string log = apptest::ReadFile(dir / "vaultline.log");
  EXPECT_EQ(log.find("running headless"), std::string::npos) << "the window did not open";
  engine::CpuImage image;
  std::string error;
  ASSERT_TRUE(engine::LoadPngFile(png.string(), image, error)) << error;
  EXPECT_EQ(image.width, 360);
  EXPECT_EQ(image.height, 640);
  ExpectDrawnScene(image);
  fs::remove_all(dir);
}

TEST(ScreenshotTest, InAWindowF12WritesAScreenshotIntoTheDataDir) {
  const fs::path dir = FreshDir("f12");
  fs::create_directories(dir);
  const fs::path keys = dir / "keys.jsonl";
  std::ofstream(keys) << "{\"frame\":10,\"type\":\"key_press\",\"key\":\"F12\"}\n"
                         "{\"frame\":12,\"type\":\"key_release\",\"key\":\"F12\"}\n";
  // The offscreen driver serves a shown window too: the same loop as on a desktop.
  ASSERT_EQ(RunAppWith(kOffscreen, {"--frames", "30", "--size", "300x500", "--data-dir", dir.string(),
                                    "--replay", keys.string()}),
            0);
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("screenshot-") && name.ends_with(".png")) shots.push_back(entry.path());
  }
  ASSERT_EQ(shots.size(), 1u) << "one press, one picture";
  engine::CpuImage image;
  std::string error;
  ASSERT_TRUE(engine::LoadPngFile(shots[0].string(), image, error)) << error;
  EXPECT_EQ(image.width, 300);
  EXPECT_EQ(image.height, 500);
  fs::remove_all(dir);
}

TEST(ScreenshotTest, WithoutADisplayAWindowedStartRunsHeadless) {
  const fs::path dir = FreshDir("nodisplay");
  // x11 with no X server to reach: the window cannot open.
  const std::map<std::string, std::string> env = {
      {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"}};
  ASSERT_EQ(RunAppWith(env, {"--frames", "30", "--data-dir", dir.string()}), 0);
  const std::string log = apptest::ReadFile(dir / "vaultline.log");
  EXPECT_NE(log.find("vaultline: no display ("), std::string::npos) << log.substr(0, 400);
  EXPECT_NE(log.find("); running headless"), std::string::npos);
  EXPECT_NE(log.find("vaultline: stopped after 30 frames"), std::string::npos);
  fs::remove_all(dir);
}

TEST(ScreenshotTest, BadScreenOptionsAreRefused) {
  const fs::path dir = FreshDir("bad");
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--screenshot", "x.png"},  // which frame?
      {"--headless", "--frames", "1", "--size", "640"},
      {"--headless", "--frames", "1", "--size", "0x480"},
      {"--headless", "--frames", "1", "--size", "640x480px"},
  };
  for (std::vector<std::string> args : cases) {
    args.insert(args.end(), {"--data-dir", dir.string()});
    EXPECT_EQ(RunAppWith(kOffscreen, args), 2) << args[1] << " " << args[2];
  }
  EXPECT_FALSE(fs::exists("x.png"));
  fs::remove_all(dir);
}

}  // namespace
