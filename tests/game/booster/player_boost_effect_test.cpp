/*
 * Drives a boost trail through a table of speeds and checks after one frame whether it emits. The
 * fixture puts the effect on a child of the rider's object, so the effect has to find the rider
 * among its parents. Each case writes the rider's speeds, and the effect's own flag and the
 * particle state are read back together.
 */
#include "game/booster/player_boost_effect.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/particles/particle_system.h"
#include "game/character/character_fixture.h"
#include "game/character/particle_player.h"
#include "game/install.h"
#include "game/player/player_s.h"

namespace {

class BoostEffectTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    Game::Install();
    auto* root = engine::SceneObject::Create("Player");
    player = root->AddComponent<PlayerS>();
    player->SetEnabled(false);  // only its speeds are read here
    player->moveConfigs = engine::AssetRef<PlayerMoveConfigsS>("Datas/Configs/PlayerMoveConfigs");
    // Biker and particle left empty: found above and on its own object.
    auto* trail = engine::SceneObject::Create("Trail", root);
    trail->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    trail->AddComponent<ParticlePlayer>();
    effect = trail->AddComponent<PlayerBoostEffect>();
  }

  PlayerS* player = nullptr;
  PlayerBoostEffect* effect = nullptr;
};

TEST_F(BoostEffectTest, TrailShowsWhileBoostedOrPushedNearTopSpeed) {
  EXPECT_EQ(effect->biker.Get(), player);  // found above it
  ASSERT_NE(effect->particle.Get(), nullptr);
  const float top = player->MaxSpeed();
  struct Case {
    float boost, env, current;
    bool showEnv, env_on, plays;
  };
  // The pushed rows count from top + 2, the top speed with the push added: 4.9 below that is
  // inside the margin and shows the trail, 5.1 below is outside it. A boost of 0.5 plays the trail
  // even with showEnv off and leaves envSpeedUp false.
  const std::vector<Case> cases = {
      {0.5f, 0, 0, false, false, true},
      {0.005f, 0, 0, true, false, false},        // a boost that has all but run out
      {0, 2, top + 2 - 4.9f, true, true, true},  // within 5 of the top speed, pushed
      {0, 2, top + 2 - 5.1f, true, false, false},
      {0, 2, top + 2, false, false, false},  // not shown for this rider
      {0, 0.005f, top, true, false, false},
  };
  for (const Case& c : cases) {
    player->SetBoostSpeed(c.boost);
    // Environment speed adds up over calls and the player is shared by all rows, so the old amount
    // is taken off first. Without this the second row with a push of 2 would run with 4.
    player->RemoveEnvironmentSpeed(player->EnvironmentSpeed());
    player->AddEnvironmentSpeed(c.env);
    player->SetCurrentSpeed(c.current);
    effect->showEnvSpeedUp = c.showEnv;
    Frames(1);
    EXPECT_EQ(effect->envSpeedUp, c.env_on) << c.boost << " " << c.env << " " << c.current;
    EXPECT_EQ(effect->particle->isPlaying, c.plays) << c.boost << " " << c.env << " " << c.current;
    EXPECT_EQ(effect->particle->particle->isEmitting(), c.plays);
  }
}

}  // namespace
