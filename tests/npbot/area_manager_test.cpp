// Stage ranges of new bots and the mapping from global stage indexes to areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/log_capture.h"
#include "npbot/area/parkour_area_manager.h"

namespace {

using NPBot::AreaIndex;
using NPBot::BotStartConfig;
using NPBot::ParkourArea;
using NPBot::ParkourAreaManager;

class AreaManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = engine::SceneObject::Create("Areas")->AddComponent<ParkourAreaManager>();
  }
  // Areas for global stages first … first + count - 1.
  void World(int first, int count) {
    manager->ClearAreas();
    manager->FirstAreaIndex = first;
    for (int i = 0; i < count; ++i) {
      manager->AddArea(
          engine::SceneObject::Create("Stage " + std::to_string(first + i))->AddComponent<ParkourArea>());
    }
  }

  engine::Runtime rt;
  ParkourAreaManager* manager = nullptr;
};

TEST_F(AreaManagerTest, CalculateIndexFollowsTheWorkedExamples) {
  World(10, 10);  // stages 10 … 19
  struct Case {
    int player, offset, total, minStage;
    AreaIndex expected;
  };
  const Case cases[] = {
      {14, -2, 3, 0, {12, 15}},
      // At the world's start the bot starts MinStage into the world.
      {10, -2, 3, 0, {10, 13}},
      {11, -2, 3, 2, {12, 15}},
      // Near the end: step 2 already ends at the last stage.
      {18, -2, 3, 0, {16, 19}},
      // Past the end: the range is pulled back and keeps its offset.
      {18, 1, 3, 0, {17, 19}},
      // A long run pulled back from the end may start before the world (GetArea clamps it later).
      {10, -2, 12, 0, {5, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player) + " offset " + std::to_string(c.offset));
    const AreaIndex got = manager->CalculateIndex(c.player, BotStartConfig{c.offset, c.total, c.minStage});
    EXPECT_EQ(got.Start, c.expected.Start);
    EXPECT_EQ(got.End, c.expected.End);
  }
}

TEST_F(AreaManagerTest, GetAreaClampsStagesOutsideTheWorld) {
  World(10, 3);
  EXPECT_EQ(manager->LastAreaIndex(), 12);
  const std::vector<std::pair<int, int>> stageToArea = {{-5, 0}, {9, 0},  {10, 0}, {11, 1},
                                                        {12, 2}, {13, 2}, {99, 2}};
  for (const auto& [stage, area] : stageToArea) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    EXPECT_EQ(manager->GetNewIndex(stage), area);
    EXPECT_EQ(manager->GetArea(stage), manager->areas[static_cast<std::size_t>(area)].Get());
    EXPECT_EQ(manager->GetArea(stage)->Index(), area);
  }
}

TEST_F(AreaManagerTest, ClampAndFullRangeStayInsideTheWorld) {
  World(10, 10);
  EXPECT_EQ(manager->ClampIndex({3, 40}), AreaIndex(10, 19));
  EXPECT_EQ(manager->ClampIndex({12, 15}), AreaIndex(12, 15));
  EXPECT_EQ(manager->TestFullIndex(), AreaIndex(10, 19));
}

TEST_F(AreaManagerTest, AWorldWithoutAreasGivesNoAreaAndSaysSoOnce) {
  testing_support::LogCapture log;
  World(10, 0);
  EXPECT_EQ(manager->GetArea(10), nullptr);
  EXPECT_EQ(manager->GetArea(11), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"no parkour area"}), 1);
}

TEST_F(AreaManagerTest, AuthoredAreasAreNumberedWhenTheManagerStarts) {
  auto* a = engine::SceneObject::Create("A")->AddComponent<ParkourArea>();
  auto* b = engine::SceneObject::Create("B")->AddComponent<ParkourArea>();
  a->SetIndex(7);
  b->SetIndex(7);
  manager->areas = {b, a};
  rt.Frame(1.0f / 60);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
}

}  // namespace
