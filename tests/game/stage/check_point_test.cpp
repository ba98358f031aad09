// Reaching stages: unlock, count, look and the reward every second stage; dead ground; world gates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_query.h"
#include "engine/math/mathf.h"
#include "game/datas/skin_data.h"
#include "game/datas/vehicle_data.h"
#include "game/gui/clear_stage_gui_s.h"
#include "game/managers/play_scene.h"
#include "game/stage/check_point_s.h"
#include "game/stage/dead_ground_s.h"
#include "game/stage/stage_gate_s.h"
#include "kodo/gui/gui_controller.h"

namespace {

using API::LogEvent::Parameter;

class CheckPointTest : public PlaySceneTest {
 protected:
  // Uses at(), so an index outside the list throws instead of reading past its end.
  CheckPointS* At(int index) { return stages->CheckPoints().at(static_cast<std::size_t>(index)); }
  // Null when no vehicle is left to unlock or the entry is of another type, so callers check the
  // result before using it.
  VehicleDataS* FirstLockedVehicle() { return dynamic_cast<VehicleDataS*>(data->BikeDatas()->LockedSkin()); }
  // Runs whole frames, taken as 1/60 s each, plus one so the time is surely past: 0.4 s gives 24 +
  // 1 = 25 frames.
  void RealSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60) + 1; ++i) Frame();
  }
};

TEST_F(CheckPointTest, AnOddCountUnlocksSavesAndGivesTheNextVehicleAPoint) {
  // From 0 this checkpoint makes the count 1, which is odd and so gives the vehicle its point.
  DataManagerS::SetStageUnlockedCount(0);
  CheckPointS* cp = At(1);
  ASSERT_FALSE(cp->Stage->IsUnlocked());
  EXPECT_FALSE(cp->unlockedGroup->activeSelf());
  EXPECT_TRUE(cp->lockedGroup->activeSelf());
  VehicleDataS* bike = FirstLockedVehicle();
  ASSERT_NE(bike, nullptr);
  const int progress = bike->UnlockProgress();
  std::vector<std::string> unlocked;
  auto token = CheckPointS::OnUnlockStage.Subscribe([&](StageDataS* s) { unlocked.push_back(s->ID); });

  cp->OnPlayerEnter(*player);
  // The handler refers to the local list, so it is removed as soon as the one unlock it is there
  // for has happened.
  CheckPointS::OnUnlockStage.Unsubscribe(token);
  EXPECT_TRUE(cp->Stage->IsUnlocked());
  EXPECT_EQ(DataManagerS::StageUnlockedCount(), 1);
  EXPECT_EQ(unlocked, std::vector<std::string>{"neon_city_2"});
  EXPECT_TRUE(cp->unlockedGroup->activeSelf());
  EXPECT_FALSE(cp->lockedGroup->activeSelf());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (SentEvent{"reach_stage", {Parameter("stage_id", "neon_city_2")}}));

  EXPECT_EQ(bike->UnlockProgress(), progress) << "the reward waits 0.3 s";
  engine::Time::SetTimeScale(0);  // real time: a pause does not hold it back
  // Game time stands still here, so only a delay measured in real time can run out in these 25
  // frames.
  RealSeconds(0.4f);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(bike->UnlockProgress(), progress + 1);
  // The checkpoint has turned round in half a second.
  RealSeconds(0.2f);
  // Half a turn can read as 180 or -180, so the sign is dropped. About 0.6 s have gone by since
  // the rider entered, past the half second the turn takes.
  EXPECT_NEAR(std::fabs(engine::mathf::DeltaAngle(0, cp->main->localEulerAngles().y)), 180, 1);

  // Entering it again changes nothing.
  events.clear();
  // The stage is already unlocked now, so neither the event nor the count may come a second time.
  cp->OnPlayerEnter(*player);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(DataManagerS::StageUnlockedCount(), 1);
}

TEST_F(CheckPointTest, AnEvenCountOffersTheStageClearInsteadOfVehicleProgress) {
  // From 1 the next checkpoint makes the count 2, the even case.
  DataManagerS::SetStageUnlockedCount(1);
  VehicleDataS* bike = FirstLockedVehicle();
  ASSERT_NE(bike, nullptr);
  auto* skin = dynamic_cast<SkinDataS*>(data->ShopSkins()->LockedSkin());
  ASSERT_NE(skin, nullptr);
  const int progress = bike->UnlockProgress();
  const int skinProgress = skin->UnlockProgress();
  At(2)->OnPlayerEnter(*player);
  // 13 frames are about 0.22 s, short of the 0.3 s delay. The second wait brings it to about 0.43
  // s, past it.
  RealSeconds(0.2f);
  EXPECT_EQ(skin->UnlockProgress(), skinProgress) << "the reward waits 0.3 s";
  RealSeconds(0.2f);
  EXPECT_EQ(DataManagerS::StageUnlockedCount(), 2);
  EXPECT_EQ(bike->UnlockProgress(), progress);
  ClearStageGUIS* screen = KodoExtension::GUI::GUIController::Ins()->GetGUI<ClearStageGUIS>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->sceneObject().activeSelf());
  EXPECT_EQ(screen->nextSkin.Get(), skin);
  EXPECT_EQ(skin->UnlockProgress(), skinProgress + 1);
  EXPECT_EQ(screen->bikeImage->sprite, bike->Avatar);
  EXPECT_EQ(screen->bikeLockText->text, ClearStageGUIS::BikeLockText(*bike));

  // Shown again, and the checkpoint touched again: the clear was counted once.
  screen->Close();
  // The screen gets time to close before it is opened again, so this is a second showing and not
  // the first one still up.
  RealSeconds(0.5f);
  KodoExtension::GUI::GUIController::Ins()->Open<ClearStageGUIS>();
  RealSeconds(0.6f);
  At(2)->OnPlayerEnter(*player);
  RealSeconds(0.4f);
  EXPECT_EQ(skin->UnlockProgress(), skinProgress + 1);
  EXPECT_EQ(bike->UnlockProgress(), progress);
  EXPECT_EQ(StageClearProgress::ScreenCount(), 1);
}

TEST_F(CheckPointTest, AStageClearScreenThatCannotLoadIsReportedAndSkipped) {
  auto* controller = KodoExtension::GUI::GUIController::Ins();
  const std::string path = controller->resourcePath;
  // A folder that holds no screens, so loading this one fails. The real path is put back once the
  // reward's delay has passed.
  controller->resourcePath = "Missing/";
  DataManagerS::SetStageUnlockedCount(1);
  At(2)->OnPlayerEnter(*player);
  RealSeconds(0.4f);
  controller->resourcePath = path;
  // The unlock does not depend on the screen: the stage still counts when its reward cannot be
  // shown.
  EXPECT_EQ(DataManagerS::StageUnlockedCount(), 2);
  bool named = false;
  // Other errors may be logged as well; one line that names the screen is enough.
  for (const std::string& e : errors) named = named || e.find("ClearStageGUIS") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(CheckPointTest, DeadGroundKillsAShieldedRiderWithoutTheReviveOffer) {
  DeadGroundS ground;
  player->ToggleShield(true);
  EXPECT_FALSE(ground.IsSkipNextLogics(*player)) << "a shielded rider may land on it";
  player->ToggleShield(false);
  EXPECT_TRUE(ground.IsSkipNextLogics(*player));
  // The shield is put back on, so the death below shows that it does not protect him on this
  // ground.
  player->ToggleShield(true);
  ground.OnPlayerStanding(*player);
  EXPECT_FALSE(player->IsAlive());
}

TEST_F(CheckPointTest, TheLastWorldsGateIsClosedAndMarked) {
  stages->Go("canyon_run_1");
  ASSERT_TRUE(Settle());
  std::vector<StageGateS*> gates;
  engine::FindObjectsOfType(gates);
  // A single gate also shows that the first world's own gate has gone after the move.
  ASSERT_EQ(gates.size(), 1u);
  StageGateS* gate = gates[0];
  Frame();
  EXPECT_EQ(gate->NextWorld.Get(), nullptr);
  EXPECT_EQ(gate->nameText->text, "已锁");
  EXPECT_TRUE(gate->lockObject->activeSelf());
  EXPECT_FALSE(gate->mainCollider->enabled());
}

TEST_F(CheckPointTest, TheFirstWorldsGateOpensOntoTheNext) {
  std::vector<StageGateS*> gates;
  engine::FindObjectsOfType(gates);
  ASSERT_EQ(gates.size(), 1u);
  StageGateS* gate = gates[0];
  EXPECT_EQ(gate->nameText->text, "Canyon Run");
  EXPECT_FALSE(gate->lockObject->activeSelf());
  gate->OnPlayerEnter(*player);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(stages->currentWorldData()->ID, "canyon_run");
  // Checkpoints are counted across the worlds from 0: index 1 is neon_city_2, so index 5 is
  // neon_city_6, the first world's last, and 6 is the first of the next world.
  ExpectNear(PlayerPosition(), StartOf(6));
}

}  // namespace
