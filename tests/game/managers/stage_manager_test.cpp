#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "game/stage/stage_s.h"
#include "kodo/audio/audio_manager.h"
#include "play_scene.h"

namespace {

class StageManagerTest : public PlaySceneTest {};

TEST_F(StageManagerTest, InitialisesOnceTheCataloguesHaveLoadedAtTheLastUnlockedStage) {
  EXPECT_FALSE(initilizedBeforeLoad);
  EXPECT_TRUE(stages->IsInitilized());
  ExpectNear(PlayerPosition(), StartOf(0));  // only the first stage is unlocked by default
}

TEST_F(StageManagerTest, GoLastStageTakesTheLastUnlockedCheckpointOfTheLoadedWorldOrTheFirst) {
  UnlockUpTo(3);
  stages->GoLastStage();
  ExpectNear(PlayerPosition(), StartOf(3));

  for (int i = 0; i < worlds->GetTotalStage(); ++i) worlds->GetStage(i)->SetIsUnlocked(false);
  player->transform().SetPosition({1, 1, 1});
  stages->GoLastStage();
  ExpectNear(PlayerPosition(), StartOf(0));
}

TEST_F(StageManagerTest, GoToAnotherWorldLoadsItInStepsAndIgnoresASecondGoMeanwhile) {
  std::vector<float> progress;
  auto token = StageManagerS::OnUpdateLoadingProgress.Subscribe([&](float f) { progress.push_back(f); });
  int completed = 0;
  auto done = StageManagerS::OnLoadWorldComplete.Subscribe([&](WorldDataS*) { ++completed; });
  stages->Go("canyon_run_2");
  EXPECT_TRUE(stages->IsLoadingWorld());
  stages->Go("neon_city_3");  // dropped: a load is running
  ASSERT_TRUE(Settle());
  StageManagerS::OnUpdateLoadingProgress.Unsubscribe(token);
  StageManagerS::OnLoadWorldComplete.Unsubscribe(done);

  ExpectNear(PlayerPosition(), StartOf(7));
  EXPECT_EQ(completed, 1);
  ASSERT_NE(stages->currentWorldData(), nullptr);
  EXPECT_EQ(stages->currentWorldData()->ID, "canyon_run");
  // Six stages: 0, then ten steps of a tenth.
  const int total = static_cast<int>(stages->currentWorldData()->Datas().size()) + 4;
  ASSERT_EQ(progress.size(), static_cast<std::size_t>(total + 1));
  for (int i = 0; i <= total; ++i) EXPECT_FLOAT_EQ(progress[i], static_cast<float>(i) / total) << i;
  // The old world is gone with its checkpoints; the new one's are in course order.
  const std::vector<CheckPointS*> cps = stages->CheckPoints();
  ASSERT_EQ(cps.size(), 6u);
  EXPECT_EQ(cps.front()->Stage->ID, "canyon_run_1");
  EXPECT_EQ(cps.back()->Stage->ID, "canyon_run_6");
}

// A world far bigger than the authored ones leaves a slice a frame: no frame of the teardown destroys
// more than the budget (600 objects, and the emptied parent with its last slice), and all of it goes.
TEST_F(StageManagerTest, ABigWorldIsTornDownASliceAFrame) {
  WorldManagerS* world = stages->currentWorld();
  ASSERT_NE(world, nullptr);
  engine::SceneObject* part = world->sceneObject().children().front().get();
  std::vector<engine::Ref<engine::SceneObject>> added;
  engine::SceneObject* deep = engine::SceneObject::Create("Deep", part);
  added.emplace_back(deep);
  for (int i = 0; i < 1500; ++i) added.emplace_back(engine::SceneObject::Create("Row", deep));
  for (int i = 0; i < 900; ++i) {
    engine::SceneObject* row = engine::SceneObject::Create("Pair", part);
    added.emplace_back(row);
    added.emplace_back(engine::SceneObject::Create("Leaf", row));
  }
  auto alive = [&] {
    std::size_t n = 0;
    for (const auto& ref : added) n += ref.Get() != nullptr;
    return n;
  };
  stages->Go("canyon_run_2");
  std::size_t before = alive(), most = 0;
  for (int frame = 0; frame < 2000 && stages->IsLoadingWorld(); ++frame) {
    rt.resources().FinishReadsInFlight();
    Frame();
    const std::size_t now = alive();
    most = std::max(most, before - now);
    before = now;
  }
  EXPECT_FALSE(stages->IsLoadingWorld());
  EXPECT_EQ(alive(), 0u);
  EXPECT_LE(most, 601u);
  EXPECT_GE(most, 500u) << "slices are filled up to the budget";
  ExpectNear(PlayerPosition(), StartOf(7));
}

// Whether `copy` holds every object of `prototype`, in its place: a part may add objects of its own
// (parked effects) after them once it runs.
bool Covers(const engine::SceneObject& copy, const engine::SceneObject& prototype) {
  if (copy.children().size() < prototype.children().size()) return false;
  for (std::size_t i = 0; i < prototype.children().size(); ++i) {
    const engine::SceneObject& c = *copy.children()[i];
    const engine::SceneObject& p = *prototype.children()[i];
    if (c.name() != p.name() || c.components().size() < p.components().size() || !Covers(c, p)) return false;
  }
  return true;
}

// The next world's templates are built behind the load's first pause, a budget of entries a frame (and
// one nested copy over), so its steps only copy them; and each part is copied whole in one frame, so
// that no frame shows, steps or ticks a part half made.
TEST_F(StageManagerTest, TheNextWorldIsBuiltASliceAFrameAndEachPartEntersWhole) {
  engine::Resources& resources = rt.resources();
  auto expectWhole = [&](const engine::SceneObject& copy, const std::string& path, int frame) {
    const engine::SceneObject* prototype = resources.LoadTemplate(path);
    ASSERT_NE(prototype, nullptr) << path;
    EXPECT_TRUE(Covers(copy, *prototype)) << path << " at frame " << frame;
  };
  stages->Go("canyon_run_2");
  std::size_t most = 0, mostAfterFirstCopy = 0;
  bool copied = false;
  for (int frame = 0; frame < 2000 && stages->IsLoadingWorld(); ++frame) {
    resources.FinishReadsInFlight();
    const std::size_t before = resources.entriesBuilt();
    Frame();
    const std::size_t built = resources.entriesBuilt() - before;
    most = std::max(most, built);
    if (copied) mostAfterFirstCopy = std::max(mostAfterFirstCopy, built);
    WorldManagerS* world = stages->currentWorld();
    if (!world || world->sceneObject().name() != "Canyon Run(Clone)") continue;
    copied = true;
    expectWhole(world->sceneObject(), "Worlds/Canyon Run", frame);
    if (const engine::Transform* baked = world->transform().Find("Canyon Run Baked(Clone)"))
      expectWhole(baked->sceneObject(), "Baked World/Canyon Run Baked", frame);
    for (const engine::Ref<StageS>& stage : world->stages) {
      if (const engine::SceneObject* dynamic = stage.Get() ? stage.Get()->DynamicMap() : nullptr)
        expectWhole(*dynamic, "Stage Dynamic/" + stage.Get()->DynamicAssetName(), frame);
    }
  }
  ASSERT_FALSE(stages->IsLoadingWorld());
  EXPECT_TRUE(copied);
  EXPECT_GE(most, engine::kBuildEntriesPerFrame);
  EXPECT_LE(most, engine::kBuildEntriesPerFrame + 64);
  // Every part (a hundred entries and more) was built before the first copy; level objects starting
  // up may still load a small template of their own.
  EXPECT_LT(mostAfterFirstCopy, 100u);
  ExpectNear(PlayerPosition(), StartOf(7));
}

TEST_F(StageManagerTest, GoToAnUnknownStageGoesToTheFirstWorldsFirstCheckpoint) {
  stages->Go("canyon_run_2");
  ASSERT_TRUE(Settle());
  ExpectNear(PlayerPosition(), StartOf(7));
  errors.clear();
  stages->Go("moon_base_1");
  ASSERT_TRUE(Settle());
  ExpectNear(PlayerPosition(), StartOf(0));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("\"moon_base_1\""), std::string::npos) << errors[0];
}

TEST_F(StageManagerTest, GoTakesThePlayerOffAPlatformFirst) {
  auto* platform = engine::SceneObject::Create("Platform");
  platform->transform().SetPosition({0, 50, 0});
  player->transform().SetParent(&platform->transform(), true);
  stages->Go("neon_city_2");
  EXPECT_EQ(player->transform().parent(), &gameplay->transform());
  platform->transform().SetPosition({0, 80, 0});  // the platform moves on without him
  ExpectNear(PlayerPosition(), StartOf(1));
}

// Each world's data names its music; loading the world starts it, and the world's own stages keep it.
TEST_F(StageManagerTest, LoadingAWorldStartsItsMusic) {
  auto* audio = engine::SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>();
  stages->Go("canyon_run_2");
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/canyon_run");
  ASSERT_TRUE(Settle());
  stages->Go("canyon_run_4");
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/canyon_run");
  stages->Go("neon_city_1");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/neon_city");
  ASSERT_NE(audio->bgAudioItem.Get(), nullptr);
  EXPECT_TRUE(audio->bgAudioItem->Source()->loop);
}

TEST(AudioManagerTest, BackgroundMusicChangesOnlyForANewClipOrWhenOverridden) {
  engine::Runtime rt;
  auto* audio = engine::SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>();
  audio->ChangeBGMusic("Audio/Music/main_theme", false);
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/main_theme");
  audio->ChangeBGMusic("", true);  // no clip changes nothing
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/main_theme");
  audio->ChangeBGMusic("Audio/Music/neon_city", false);
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/neon_city");
}

TEST_F(StageManagerTest, PlacePlayerPutsHimUprightAtTheStartPoint) {
  std::vector<CheckPointS*> checkPoints = stages->CheckPoints();
  ASSERT_GE(checkPoints.size(), 3u);
  CheckPointS* cp = checkPoints[2];
  cp->StartPoint->SetEulerAngles({20, 45, -10});  // a tilted start point
  stages->PlacePlayer(cp);
  ExpectNear(PlayerPosition(), StartOf(2));
  const engine::Vector3 euler = player->transform().eulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
  EXPECT_NEAR(euler.y, cp->StartPoint->eulerAngles().y, 1e-3f);

  // A checkpoint without a start point is refused with a line naming it; the player stays.
  cp->StartPoint = nullptr;
  player->transform().SetPosition({1, 1, 1});
  stages->PlacePlayer(cp);
  ExpectNear(PlayerPosition(), {1, 1, 1});
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("\"CheckPoint\" has no StartPoint"), std::string::npos) << errors.back();
}

}  // namespace
