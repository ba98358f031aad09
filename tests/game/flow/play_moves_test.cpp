// The moves the death and restart screens take: replay (behind the interstitial gate), skip, revive
// with a shield, restart.
#include "game/flow/play_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "engine/core/time.h"
#include "game/managers/play_scene.h"

namespace {

using API::LogEvent::Parameter;

// Adds nothing to the shared play scene fixture; the separate name groups these cases under their
// own suite.
class PlayMovesTest : public PlaySceneTest {};

TEST_F(PlayMovesTest, ReplayPassesTheInterstitialGateOnlyFromTwoUnlockedStages) {
  struct Case {
    int unlockedCount;
    bool withAdManager;
    bool revivedAtOnce;
  };
  // The last case has a count of 2, which would pass the gate, but no ad manager to show the
  // interstitial, so the replay must run at once just as it does for counts 0 and 1.
  const Case cases[] = {
      {0, true, true}, {1, true, true}, {2, true, false}, {5, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("unlocked count " + std::to_string(c.unlockedCount) +
                 (c.withAdManager ? "" : ", no ad manager"));
    engine::SceneObject* adObject = nullptr;
    if (c.withAdManager) adObject = engine::SceneObject::Create("Ads");
    if (adObject) adObject->AddComponent<API::Ads::AdManager>();
    UnlockUpTo(2);  // the last unlocked checkpoint is the third
    // Set after UnlockUpTo, so that the gate reads the case's count whatever the unlocking did to
    // it.
    DataManagerS::SetStageUnlockedCount(c.unlockedCount);
    KillAwayFromStarts();

    gameplay->ShowInter("replay_stage", [] { PlayMoves::ReplayStage(); });
    EXPECT_EQ(player->IsAlive(), c.revivedAtOnce);
    Frame();  // the development ad manager completes its interstitial here
    EXPECT_TRUE(player->IsAlive());
    ExpectNear(PlayerPosition(), StartOf(2));

    // The manager has to be gone before the next case starts, because the last case depends on
    // finding none.
    if (adObject) engine::SceneObject::Destroy(adObject);
    Frame();
  }
  // Without a finish the gate has nothing to run, whatever the count.
  DataManagerS::SetStageUnlockedCount(0);
  gameplay->ShowInter("replay_stage", nullptr);
}

TEST_F(PlayMovesTest, SkipGoesToTheNextStageAcrossWorldsAndWrapsAfterTheLast) {
  struct Case {
    int lastUnlocked;
    std::string skippedID;
    int landsAt;
  };
  const int last = worlds->GetTotalStage() - 1;
  // Stage indexes run on across worlds: index 5 is neon_city_6, so skipping it lands on index 6 in
  // the other world, and skipping the last index wraps to 0.
  const Case cases[] = {{0, "neon_city_1", 1}, {5, "neon_city_6", 6}, {last, "canyon_run_6", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skippedID);
    worlds->ResetDatas();
    UnlockUpTo(c.lastUnlocked);
    KillAwayFromStarts();
    // Events sent while the scene was prepared are dropped, so the count of one below covers the
    // skip alone.
    events.clear();
    PlayMoves::SkipStage();
    EXPECT_TRUE(player->IsAlive());
    ASSERT_TRUE(Settle());  // a stage of the other world loads that world first
    ExpectNear(PlayerPosition(), StartOf(c.landsAt));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (SentEvent{"skip_stage", {Parameter("stage_id", c.skippedID)}}));
    // The wrap case lands on 0, which is not above its last unlocked index, so the left side is
    // false and the stage's unlocked state is not tested there.
    EXPECT_FALSE(c.landsAt > c.lastUnlocked && worlds->GetStage(c.landsAt)->IsUnlocked())
        << "the skipped-to stage unlocks only when its checkpoint is reached";
  }
}

TEST_F(PlayMovesTest, ReviveBringsThePlayerBackWhereHeDiedWithAShield) {
  UnlockUpTo(3);
  KillAwayFromStarts();
  int revivals = 0;
  auto token = PlayerS::OnRevive.Subscribe([&] { ++revivals; });
  PlayMoves::Revive();
  // The handler captures a local by reference while the event is static, so it must be removed
  // before the test returns.
  PlayerS::OnRevive.Unsubscribe(token);

  EXPECT_TRUE(player->IsAlive());
  EXPECT_EQ(revivals, 1);
  ExpectNear(PlayerPosition(), {3, 4, 5});
  // Comparing whole vectors also fixes the order, booster first and revive second, and rules out
  // further events. Unlocking up to index 3 makes neon_city_4 the reported stage.
  EXPECT_EQ(events, (std::vector<SentEvent>{
                        {"use_booster", {Parameter("id", "shield"), Parameter("placement", "revive")}},
                        {"revive", {Parameter("stage_id", "neon_city_4")}}}));
  BoosterS* shield = gameplay->shieldBooster.Get();
  ASSERT_NE(shield, nullptr);
  EXPECT_TRUE(boosters->IsUsing(shield));
  // TimeUse is in game time: a slowed clock stretches it.
  engine::Time::SetTimeScale(0.5f);
  // Counted at 60 frames a second, 19 s at half speed are 9.5 s of game time and the shield still
  // holds; the 2 s after that bring it to 10.5 s and it has ended.
  for (int i = 0; i < 60 * 19; ++i) Frame();
  EXPECT_TRUE(boosters->IsUsing(shield));
  for (int i = 0; i < 60 * 2; ++i) Frame();
  EXPECT_FALSE(boosters->IsUsing(shield));
  EXPECT_TRUE(boosters->ActiveBoosters().empty());
}

TEST_F(PlayMovesTest, RestartRelocksStagesAndKeepsCoinsAndTheUnlockedCount) {
  UnlockUpTo(worlds->GetTotalStage() - 1);
  ListWorldDataS::SetSelectedWorldID("canyon_run");
  DataManagerS::SetCoin(75);
  DataManagerS::SetStageUnlockedCount(12);
  player->transform().SetPosition({1, 2, 3});
  int resets = 0;
  engine::Vector3 positionAtReset;
  // The position is copied inside the handler, since a check after RestartGame could not tell
  // whether the player moved before or after the event.
  auto token = GameplayManagerS::OnResetGame.Subscribe([&] {
    ++resets;
    positionAtReset = PlayerPosition();
  });
  PlayMoves::RestartGame();
  GameplayManagerS::OnResetGame.Unsubscribe(token);

  EXPECT_EQ(resets, 1);
  ExpectNear(positionAtReset, StartOf(0));  // the player is back before the event goes out
  for (int i = 0; i < worlds->GetTotalStage(); ++i) {
    StageDataS* stage = worlds->GetStage(i);
    // Compared with the stage's own default rather than with false, so stages that start unlocked
    // must stay open after the restart.
    EXPECT_EQ(stage->IsUnlocked(), stage->DefaultUnlocked) << stage->ID;
  }
  EXPECT_FALSE(ListWorldDataS::IsSelectedWorld());
  EXPECT_EQ(DataManagerS::Coin(), 75);
  EXPECT_EQ(DataManagerS::StageUnlockedCount(), 12);
}

}  // namespace
