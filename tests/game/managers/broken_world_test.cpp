// Worlds with pieces missing from a copy of the assets: a load names what is missing and finishes with
// what exists, and a world that cannot be entered sends the player to the first world instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play_scene.h"

namespace {

namespace fs = std::filesystem;

bool AnyErrorHas(const std::vector<std::string>& errors, const std::string& text) {
  for (const std::string& e : errors) {
    if (e.find(text) != std::string::npos) return true;
  }
  return false;
}

class BrokenWorldTest : public PlaySceneTest {
 protected:
  /// Copies the assets, removes `missing` (resource paths) and starts the play scene on the copy.
  void StartWithout(const std::vector<std::string>& missing, const std::string& unlockedStage = "") {
    original_ = engine::Resources::root();
    copy_ = fs::temp_directory_path() / ("vl_broken_world_" + std::to_string(::getpid()));
    fs::remove_all(copy_);
    fs::copy(original_, copy_, fs::copy_options::recursive);
    for (const std::string& path : missing) ASSERT_TRUE(fs::remove(copy_ / (path + ".json"))) << path;
    engine::Resources::SetRoot(copy_.string());
    if (!unlockedStage.empty()) store.SetInt("FEATURE_UNLOCKED_" + unlockedStage, 1);
    PlaySceneTest::SetUp();
  }
  void SetUp() override {}  // each test starts the scene on its own copy
  void TearDown() override {
    PlaySceneTest::TearDown();
    if (!original_.empty()) engine::Resources::SetRoot(original_);
    fs::remove_all(copy_);
  }

 private:
  std::string original_;
  fs::path copy_;
};

TEST_F(BrokenWorldTest, MissingSceneryAndStagePartAreNamedAndTheLoadFinishesWithTheRest) {
  StartWithout({"Baked World/Canyon Run Baked", "Stage Dynamic/Canyon Run 3 Dynamic"});
  std::vector<float> progress;
  auto token = StageManagerS::OnUpdateLoadingProgress.Subscribe([&](float f) { progress.push_back(f); });
  stages->Go("canyon_run_3");
  ASSERT_TRUE(Settle());
  StageManagerS::OnUpdateLoadingProgress.Unsubscribe(token);

  EXPECT_TRUE(AnyErrorHas(errors, "\"Baked World/Canyon Run Baked\""));
  EXPECT_TRUE(AnyErrorHas(errors, "\"Stage Dynamic/Canyon Run 3 Dynamic\""));
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(stages->CheckPoints().size(), 6u);
  ExpectNear(PlayerPosition(), StartOf(8));
}

TEST_F(BrokenWorldTest, AWorldWithoutCheckpointsIsReportedAndThePlayerGoesToTheFirstWorld) {
  StartWithout({"Worlds/Canyon Run"});
  stages->Go("canyon_run_2");
  ASSERT_TRUE(Settle());

  EXPECT_TRUE(AnyErrorHas(errors, "\"Worlds/Canyon Run\""));
  EXPECT_TRUE(AnyErrorHas(errors, "world \"Canyon Run\" has no checkpoint"));
  ASSERT_NE(stages->currentWorldData(), nullptr);
  EXPECT_EQ(stages->currentWorldData()->ID, "neon_city");
  ExpectNear(PlayerPosition(), StartOf(0));
}

TEST_F(BrokenWorldTest, AStartInAWorldThatCannotBeEnteredStillFinishesInTheFirstWorld) {
  StartWithout({"Worlds/Canyon Run"}, "canyon_run_1");  // the last unlocked stage is in the broken world
  EXPECT_TRUE(stages->IsInitilized());
  ASSERT_NE(stages->currentWorldData(), nullptr);
  EXPECT_EQ(stages->currentWorldData()->ID, "neon_city");
  ExpectNear(PlayerPosition(), StartOf(0));
}

}  // namespace
