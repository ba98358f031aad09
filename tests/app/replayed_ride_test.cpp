// A recorded ride over the first stage, replayed headless twice: the rider ends where he ended
// before, to the millimetre, and the log's last line says where.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app_runner.h"

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::RunApp;

namespace {

// Full throttle from frame 200, a jump and a double-jump press on the run-up of the first stage.
constexpr const char* kRide =
    "{\"frame\":200,\"type\":\"key_press\",\"key\":\"W\"}\n"
    "{\"frame\":320,\"type\":\"key_press\",\"key\":\"Space\"}\n"
    "{\"frame\":324,\"type\":\"key_release\",\"key\":\"Space\"}\n"
    "{\"frame\":340,\"type\":\"key_press\",\"key\":\"Space\"}\n"
    "{\"frame\":344,\"type\":\"key_release\",\"key\":\"Space\"}\n"
    "{\"frame\":1100,\"type\":\"key_release\",\"key\":\"W\"}\n";

std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const auto nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

std::string RideOnce(const fs::path& base, const std::string& tag, const fs::path& ride) {
  const fs::path dir = base / tag;
  fs::remove_all(dir);
  const int code = RunApp({"--headless", "--frames", "1200", "--data-dir", dir.string(), "--name", "Rider",
                           "--replay", ride.string()});
  EXPECT_EQ(code, 0);
  const std::string line = LastLine(ReadFile(dir / "vaultline.log"));
  const auto at = line.find("player at exit: ");
  return at == std::string::npos ? "(missing) " + line : line.substr(at);
}

TEST(ReplayedRideTest, SameInputGivesTheSameRide) {
  const fs::path base = fs::temp_directory_path() / ("vl_ride_" + std::to_string(::getpid()));
  fs::create_directories(base);
  const fs::path ride = base / "ride.jsonl";
  std::ofstream(ride) << kRide;

  const std::string first = RideOnce(base, "a", ride);
  const std::string second = RideOnce(base, "b", ride);
  EXPECT_EQ(first, second);

  float x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(first.c_str(), "player at exit: %f %f %f", &x, &y, &z), 3) << first;
  // He rode well into the first stage, straight along the road.
  EXPECT_GT(z, 30.0f);
  EXPECT_NEAR(x, 0.0f, 1.0f);
  fs::remove_all(base);
}

}  // namespace
