#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "engine/core/time.h"
#include "play_scene.h"

namespace {

using API::LogEvent::Parameter;
using engine::Key;
using engine::Keyboard;

class GameplayManagerTest : public PlaySceneTest {};

TEST_F(GameplayManagerTest, ReplayPassesTheInterstitialGateOnlyFromTwoUnlockedStages) {
  struct Case {
    int unlockedCount;
    bool withAdManager;
    bool revivedAtOnce;
  };
  const Case cases[] = {
      {0, true, true}, {1, true, true}, {2, true, false}, {5, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("unlocked count " + std::to_string(c.unlockedCount) +
                 (c.withAdManager ? "" : ", no ad manager"));
    engine::SceneObject* adObject = nullptr;
    if (c.withAdManager) adObject = engine::SceneObject::Create("Ads");
    if (adObject) adObject->AddComponent<API::Ads::AdManager>();
    UnlockUpTo(2);  // the last unlocked checkpoint is the third
    DataManagerS::SetStageUnlockedCount(c.unlockedCount);
    KillAwayFromStarts();

    gameplay->ShowInter("replay_stage", [this] { gameplay->ReplayStage(); });
    EXPECT_EQ(player->IsAlive(), c.revivedAtOnce);
    Frame();  // the development ad manager completes its interstitial here
    EXPECT_TRUE(player->IsAlive());
    ExpectNear(PlayerPosition(), StartOf(2));

    if (adObject) engine::SceneObject::Destroy(adObject);
    Frame();
  }
  // Without a finish the gate has nothing to run, whatever the count.
  DataManagerS::SetStageUnlockedCount(0);
  gameplay->ShowInter("replay_stage", nullptr);
}

TEST_F(GameplayManagerTest, SkipGoesToTheNextStageAcrossWorldsAndWrapsAfterTheLast) {
  struct Case {
    int lastUnlocked;
    std::string skippedID;
    int landsAt;
  };
  const int last = worlds->GetTotalStage() - 1;
  const Case cases[] = {{0, "neon_city_1", 1}, {5, "neon_city_6", 6}, {last, "canyon_run_6", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skippedID);
    worlds->ResetDatas();
    UnlockUpTo(c.lastUnlocked);
    KillAwayFromStarts();
    events.clear();
    gameplay->SkipStage();
    EXPECT_TRUE(player->IsAlive());
    ASSERT_TRUE(Settle());  // a stage of the other world loads that world first
    ExpectNear(PlayerPosition(), StartOf(c.landsAt));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (SentEvent{"skip_stage", {Parameter("stage_id", c.skippedID)}}));
    EXPECT_FALSE(c.landsAt > c.lastUnlocked && worlds->GetStage(c.landsAt)->IsUnlocked())
        << "the skipped-to stage unlocks only when its checkpoint is reached";
  }
}

TEST_F(GameplayManagerTest, ReviveBringsThePlayerBackWhereHeDiedWithAShield) {
  UnlockUpTo(3);
  KillAwayFromStarts();
  int revivals = 0;
  auto token = PlayerS::OnRevive.Subscribe([&] { ++revivals; });
  gameplay->Revive();
  PlayerS::OnRevive.Unsubscribe(token);

  EXPECT_TRUE(player->IsAlive());
  EXPECT_EQ(revivals, 1);
  ExpectNear(PlayerPosition(), {3, 4, 5});
  EXPECT_EQ(events, (std::vector<SentEvent>{
                        {"use_booster", {Parameter("id", "shield"), Parameter("placement", "revive")}},
                        {"revive", {Parameter("stage_id", "neon_city_4")}}}));
  BoosterS* shield = gameplay->shieldBooster.Get();
  ASSERT_NE(shield, nullptr);
  EXPECT_TRUE(boosters->IsUsing(shield));
  // TimeUse is in game time: a slowed clock stretches it.
  engine::Time::SetTimeScale(0.5f);
  for (int i = 0; i < 60 * 19; ++i) Frame();
  EXPECT_TRUE(boosters->IsUsing(shield));
  for (int i = 0; i < 60 * 2; ++i) Frame();
  EXPECT_FALSE(boosters->IsUsing(shield));
  EXPECT_TRUE(boosters->ActiveBoosters().empty());
}

TEST_F(GameplayManagerTest, RestartRelocksStagesAndKeepsCoinsAndTheUnlockedCount) {
  UnlockUpTo(worlds->GetTotalStage() - 1);
  ListWorldDataS::SetSelectedWorldID("canyon_run");
  DataManagerS::SetCoin(75);
  DataManagerS::SetStageUnlockedCount(12);
  player->transform().SetPosition({1, 2, 3});
  int resets = 0;
  engine::Vector3 positionAtReset;
  auto token = GameplayManagerS::OnResetGame.Subscribe([&] {
    ++resets;
    positionAtReset = PlayerPosition();
  });
  gameplay->RestartGame();
  GameplayManagerS::OnResetGame.Unsubscribe(token);

  EXPECT_EQ(resets, 1);
  ExpectNear(positionAtReset, StartOf(0));  // the player is back before the event goes out
  for (int i = 0; i < worlds->GetTotalStage(); ++i) {
    StageDataS* stage = worlds->GetStage(i);
    EXPECT_EQ(stage->IsUnlocked(), stage->DefaultUnlocked) << stage->ID;
  }
  EXPECT_FALSE(ListWorldDataS::IsSelectedWorld());
  EXPECT_EQ(DataManagerS::Coin(), 75);
  EXPECT_EQ(DataManagerS::StageUnlockedCount(), 12);
}

TEST_F(GameplayManagerTest, SlowMotionHalvesPlayTimeGrowthAtSpeedHalf) {
  gameplay->Configs()->SlomoSpeed = 0.5f;
  std::vector<bool> announced;
  auto token = GameplayManagerS::UpdateSlomotion.Subscribe([&](bool on) { announced.push_back(on); });
  float reported = -1;
  auto clock = GameplayManagerS::OnUpdatePlayTime.Subscribe([&](float t) { reported = t; });

  auto growthOverOneRealSecond = [&] {
    const float before = gameplay->PlayTime();
    for (int i = 0; i < 60; ++i) Frame();
    return gameplay->PlayTime() - before;
  };
  EXPECT_NEAR(growthOverOneRealSecond(), 1.0f, 1e-3f);
  gameplay->SetIsSlowmotion(true);
  EXPECT_TRUE(gameplay->IsSlowmotion());
  EXPECT_NEAR(growthOverOneRealSecond(), 0.5f, 1e-3f);
  gameplay->SetIsSlowmotion(false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_NEAR(growthOverOneRealSecond(), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(reported, gameplay->PlayTime());
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));

  GameplayManagerS::UpdateSlomotion.Unsubscribe(token);
  GameplayManagerS::OnUpdatePlayTime.Unsubscribe(clock);
}

TEST_F(GameplayManagerTest, PlayTimeStandsStillWhileTheTimeScaleIsZero) {
  int updates = 0;
  auto clock = GameplayManagerS::OnUpdatePlayTime.Subscribe([&](float) { ++updates; });
  engine::Time::SetTimeScale(0);
  const float before = gameplay->PlayTime();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(gameplay->PlayTime(), before);
  EXPECT_EQ(updates, 30) << "the clock still reports every frame";
  GameplayManagerS::OnUpdatePlayTime.Unsubscribe(clock);
}

TEST_F(GameplayManagerTest, DevelopmentKeysSetTheTimeScaleWithTHeld) {
  struct Case {
    const char* what;
    bool present;
    bool holdT;
    std::vector<Key> digits;
    float scale;  // from 0.7
  };
  // clang-format off
  const Case cases[] = {
      {"T+1", true, true, {Key::Alpha1}, 1.0f},
      {"T+2", true, true, {Key::Alpha2}, 0.1f},
      {"T+3", true, true, {Key::Alpha3}, 0.2f},
      {"T+4", true, true, {Key::Alpha4}, 0.3f},
      {"T+5", true, true, {Key::Alpha5}, 2.0f},
      {"T+6", true, true, {Key::Alpha6}, 5.0f},
      {"several digits in one frame: the last in key order wins, not the last pressed", true, true,
       {Key::Alpha5, Key::Alpha2}, 2.0f},
      {"digit without T", true, false, {Key::Alpha5}, 0.7f},
      {"unused digit", true, true, {Key::Alpha9}, 0.7f},
      {"no hardware keyboard", false, true, {Key::Alpha5}, 0.7f},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Keyboard::Reset();
    Keyboard::SetPresent(c.present);
    engine::Time::SetTimeScale(0.7f);
    if (c.holdT) Keyboard::Press(Key::T);
    Frame();  // T held from an earlier frame
    for (Key digit : c.digits) Keyboard::Press(digit);
    Frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale);
  }
}

TEST_F(GameplayManagerTest, GoPlacesThePlayerUprightAtTheStartPoint) {
  std::vector<CheckPointS*> checkPoints = stages->CheckPoints();
  ASSERT_GE(checkPoints.size(), 3u);
  CheckPointS* cp = checkPoints[2];
  cp->StartPoint->SetEulerAngles({20, 45, -10});  // a tilted start point
  gameplay->Go(cp);
  ExpectNear(PlayerPosition(), StartOf(2));
  const engine::Vector3 euler = player->transform().eulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
  EXPECT_NEAR(euler.y, cp->StartPoint->eulerAngles().y, 1e-3f);

  // A checkpoint without a start point is refused with a line naming it; the player stays.
  cp->StartPoint = nullptr;
  player->transform().SetPosition({1, 1, 1});
  gameplay->Go(cp);
  ExpectNear(PlayerPosition(), {1, 1, 1});
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("\"CheckPoint\" has no StartPoint"), std::string::npos) << errors.back();
}

TEST_F(GameplayManagerTest, ToggleViewReachesTheCameraController) {
  std::vector<bool> seen;
  auto token = VirtualCameraControllerS::OnToggleView.Subscribe([&](bool third) { seen.push_back(third); });
  EXPECT_TRUE(cameras->IsThirdPerson());
  gameplay->ToggleView(false);
  EXPECT_FALSE(cameras->IsThirdPerson());
  gameplay->ToggleView(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  VirtualCameraControllerS::OnToggleView.Unsubscribe(token);
}

}  // namespace
