// --stage takes the player to a stage's checkpoint once the first world has loaded, in the loaded world
// or in another one, and logs where he then stands; an unknown stage is reported and the game goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app_runner.h"

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::RunApp;

namespace {

struct Point {
  float x = 0, y = 0, z = 0;
};

// Where the world template puts the player for that stage: its checkpoint plus the start point in it.
bool AuthoredStart(const std::string& world, const std::string& stageID, Point& out) {
  // Returns false when VL_ASSETS is unset, the world file is missing or not JSON, or no matching
  // stage holds a checkpoint with a start point, so the caller can stop before comparing against
  // zeros.
  const char* assets = std::getenv("VL_ASSETS");
  if (!assets) return false;
  std::ifstream in(fs::path(assets) / "Worlds" / (world + ".json"));
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (root.is_discarded()) return false;
  for (const auto& stage : root["children"]) {
    bool mine = false;
    // A stage is recognised by the Data path of its StageS component, not by its object name:
    // canyon_run_2 needs Datas/Stages/canyon_run_2.
    for (const auto& c : stage.value("components", nlohmann::json::array()))
      mine = mine || (c.value("type", "") == "StageS" && c.value("Data", "") == "Datas/Stages/" + stageID);
    if (!mine) continue;
    for (const auto& child : stage["children"]) {
      if (child.value("name", "") != "CheckPoint") continue;
      const auto& p = child["position"];
      for (const auto& sp : child["children"]) {
        if (sp.value("name", "") != "StartPoint") continue;
        const auto& q = sp["position"];
        // Both positions are summed axis by axis, with no rotation or scale: a checkpoint at (10,
        // 0, 5) with a start point at (1, 2, 0) gives (11, 2, 5).
        out = {p[0].get<float>() + q[0].get<float>(), p[1].get<float>() + q[1].get<float>(),
               p[2].get<float>() + q[2].get<float>()};
        return true;
      }
    }
  }
  return false;
}

std::string RunWithStage(const std::string& tag, const std::string& stageID, int frames) {
  const fs::path dir = fs::temp_directory_path() / ("vl_stage_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // ASSERT cannot be used in a function that returns a value, so a failed run is recorded here and
  // its log still goes back to the caller.
  EXPECT_EQ(RunApp({"--headless", "--frames", std::to_string(frames), "--data-dir", dir.string(), "--name",
                    "Rider", "--stage", stageID}),
            0);
  const std::string log = ReadFile(dir / "vaultline.log");
  fs::remove_all(dir);
  return log;
}

TEST(StageStartTest, GoesToTheStagesCheckpointInThisWorldOrTheNext) {
  struct Case {
    const char* world;
    const char* stage;
  };
  for (const Case& c : {Case{"Neon City", "neon_city_3"}, Case{"Canyon Run", "canyon_run_2"}}) {
    SCOPED_TRACE(c.stage);
    Point expected;
    ASSERT_TRUE(AuthoredStart(c.world, c.stage, expected));
    const std::string log = RunWithStage(c.stage, c.stage, 600);
    const std::string prefix = std::string("stage start: ") + c.stage + " at ";
    const auto at = log.find(prefix);
    // On a miss the message shows only the last 2000 characters; the size check keeps the
    // subtraction from wrapping round on a shorter log.
    ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    Point p;
    // All three numbers must parse, or the comparison below would run on zeros left in p.
    ASSERT_EQ(std::sscanf(log.c_str() + at + prefix.size(), "%f %f %f", &p.x, &p.y, &p.z), 3);
    EXPECT_NEAR(p.x, expected.x, 0.5f);
    EXPECT_NEAR(p.y, expected.y, 0.5f);
    EXPECT_NEAR(p.z, expected.z, 0.5f);
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << "the run logged an error";
  }
}

TEST(StageStartTest, AnUnknownStageIsReportedAndTheGameStaysWhereItBegan) {
  const std::string log = RunWithStage("unknown", "nowhere_9", 300);
  EXPECT_NE(log.find("--stage: no world holds a stage \"nowhere_9\""), std::string::npos);
  // The marker is looked for without a stage name, so a start at any stage would fail the test.
  EXPECT_EQ(log.find("stage start:"), std::string::npos);
}

}  // namespace
