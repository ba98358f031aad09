// --audio-capture renders the game's mix into a WAV file, one frame of samples per game frame: the
// start-up music is in it, nothing clips, and a file that cannot be written is one clear line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_runner.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

TEST(AudioCaptureTest, AFixedStepRunWritesItsMixFrameByFrame) {
  const fs::path dir = fs::temp_directory_path() / ("vl_capture_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path wav = dir / "mix.wav";
  constexpr int kFrames = 300;
  ASSERT_EQ(apptest::RunApp({"--headless", "--frames", std::to_string(kFrames), "--data-dir", dir.string(),
                             "--audio-capture", wav.string()}),
            0);
  std::ifstream in(wav, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U16(b, 20), 3);  // float
  EXPECT_EQ(U16(b, 22), 2);
  EXPECT_EQ(U32(b, 24), 48000u);
  EXPECT_EQ(U16(b, 34), 32);
  EXPECT_EQ(b.substr(36, 4), "data");
  const std::uint32_t data = U32(b, 40);
  ASSERT_EQ(data, b.size() - 44);
  EXPECT_EQ(U32(b, 4), 36 + data);
  // 800 samples a frame at 60 frames a second; the first frame may have no time to render.
  const std::size_t frames = data / 8;
  EXPECT_GE(frames, static_cast<std::size_t>(kFrames - 1) * 800);
  EXPECT_LE(frames, static_cast<std::size_t>(kFrames) * 800);

  std::vector<float> mix(frames * 2);
  std::memcpy(mix.data(), b.data() + 44, mix.size() * sizeof(float));
  float peak = 0;
  double energy = 0;
  for (std::size_t i = mix.size() / 2; i < mix.size(); ++i) {
    peak = std::max(peak, std::fabs(mix[i]));
    energy += static_cast<double>(mix[i]) * mix[i];
  }
  // The world's music plays by the second half of these five seconds; nothing reaches full scale.
  EXPECT_GT(std::sqrt(energy / static_cast<double>(mix.size() / 2)), 0.01);
  EXPECT_LT(peak, 1.0f);
  const std::string log = apptest::ReadFile(dir / "vaultline.log");
  EXPECT_NE(log.find("Background music: Audio/Music/"), std::string::npos);
  EXPECT_NE(log.find("audio capture of " + std::to_string(frames) + " samples"), std::string::npos);
  fs::remove_all(dir);
}

TEST(AudioCaptureTest, AFileThatCannotBeWrittenIsRefusedByName) {
  const fs::path dir = fs::temp_directory_path() / ("vl_capture_bad_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string bad = (dir / "no_such_dir" / "mix.wav").string();
  const std::string err =
      (fs::temp_directory_path() / ("vl_capture_err_" + std::to_string(::getpid()))).string();
  fs::create_directories(dir);
  const std::string cmd = std::string(VL_APP_PATH) + " --headless --frames 2 --data-dir " + dir.string() +
                          " --audio-capture " + bad + " 2> " + err;
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string line = apptest::ReadFile(err);
  EXPECT_NE(line.find(bad), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  fs::remove(err);
  fs::remove_all(dir);
}

}  // namespace
