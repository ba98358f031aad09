/*
 * Runs a table of SlomoSpeed values through the loader, expecting values above 0 up to and
 * including 1 to load with their audio link resolved and the others to be refused.
 */
#include "game/datas/configs/game_configs.h"

#include <gtest/gtest.h>

#include "data_test_fixture.h"

namespace {

using GameConfigsTest = DataTest;

TEST_F(GameConfigsTest, SlomoSpeedMustBeASlowerTimeScale) {
  Write("Audio", R"({"type": "GameAudioConfigS", "Spring": "Audio/spring"})");
  const std::vector<std::pair<std::string, bool>> cases{
      {"0.3", true}, {"1", true}, {"0", false}, {"-0.2", false}, {"1.5", false}};
  int n = 0;
  for (const auto& [speed, accepted] : cases) {
    // A new path for each case keeps the resource cache from returning an earlier record, and ties
    // the error checked below to this case.
    const std::string path = "Configs/case_" + std::to_string(n++);
    Write(path, R"({"type": "GameConfigsS", "SlomoSpeed": )" + speed + R"(, "Audio": "Audio"})");
    GameConfigsS* configs = Load<GameConfigsS>(path);
    EXPECT_EQ(configs != nullptr, accepted) << speed;
    if (!accepted) {
      EXPECT_TRUE(ErrorMentions(path + ".json: /: SlomoSpeed")) << (errors.empty() ? "" : errors.back());
    } else if (configs) {
      const GameAudioConfigS* audio = configs->Audio.Get();
      ASSERT_NE(audio, nullptr);
      EXPECT_EQ(audio->Spring, "Audio/spring");
    }
  }
}

}  // namespace
