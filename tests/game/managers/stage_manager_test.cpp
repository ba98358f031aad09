#include <gtest/gtest.h>

#include <string>

#include "kodo/audio/audio_manager.h"
#include "play_scene.h"

namespace {

class StageManagerTest : public PlaySceneTest {};

TEST_F(StageManagerTest, InitialisesOnceTheCataloguesHaveLoadedAtTheLastUnlockedStage) {
  EXPECT_FALSE(initilizedBeforeLoad);
  EXPECT_TRUE(stages->IsInitilized());
  ExpectNear(PlayerPosition(), StartOf(0));  // only the first stage is unlocked by default
}

TEST_F(StageManagerTest, GoLastStageTakesTheLastUnlockedCheckpointOrTheFirst) {
  UnlockUpTo(7);
  stages->GoLastStage();
  ExpectNear(PlayerPosition(), StartOf(7));

  for (int i = 0; i < worlds->GetTotalStage(); ++i) worlds->GetStage(i)->SetIsUnlocked(false);
  player->transform().SetPosition({1, 1, 1});
  stages->GoLastStage();
  ExpectNear(PlayerPosition(), StartOf(0));
}

TEST_F(StageManagerTest, GoToAStageWithoutACheckpointLeavesThePlayerAndNamesTheStage) {
  stages->Go("canyon_run_2");
  ExpectNear(PlayerPosition(), StartOf(7));
  errors.clear();
  stages->Go("moon_base_1");
  ExpectNear(PlayerPosition(), StartOf(7));
  ASSERT_EQ(errors.size(), 1u);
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

TEST(AudioManagerTest, BackgroundMusicChangesOnlyForANewClipOrWhenOverridden) {
  engine::Runtime rt;
  auto* audio = engine::SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>();
  audio->ChangeBGMusic("Audio/Music/theme", false);
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/theme");
  audio->ChangeBGMusic("", true);  // a missing clip changes nothing
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/theme");
  audio->ChangeBGMusic("Audio/Music/race", false);
  EXPECT_EQ(audio->PlayingBGMusic(), "Audio/Music/race");
}

}  // namespace
