// Popup-blocking areas: the authored player falling fast inside one gets no fall-help offer; the
// frame after he has left the last one, the offer comes.
#include <string>

#include "api/ads/ad_manager.h"
#include "game/booster/block_popup_area_s.h"
#include "game/booster/booster_manager_s.h"
#include "game/booster/kinds/fly_booster.h"
#include "game/level/grounds/level_fixture.h"
#include "game/managers/gameplay_manager_s.h"

namespace level_test {
namespace {

class BlockPopupAreaTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    if (HasFatalFailure()) return;
    Slab("Floor", -50, 150);
    engine::SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
    engine::SceneObject::Create("Gameplay")->AddComponent<GameplayManagerS>()->player = player;
    boosters = engine::SceneObject::Create("Boosters")->AddComponent<BoosterManagerS>();
    boosters->flyBooster = {engine::AssetRef<FlyBoosterS>("Datas/Boosters/fly")};
    // Two overlapping areas high above the floor: z in [-5, 5] and [0, 10].
    for (float z : {0.0f, 5.0f}) {
      Volume("Block" + std::to_string(static_cast<int>(z)), {kLane, 60, z}, {10, 100, 10})
          ->AddComponent<BlockPopupAreaS>();
    }
    Frames(1);
  }
  /// One frame in which the player falls faster than the fall help's threshold.
  void FallingFrame() {
    player->SetFallVelocity(boosters->fallVelocityHelp - 1);
    Frames(1);
  }

  BoosterManagerS* boosters = nullptr;
};

TEST_F(BlockPopupAreaTest, FallingFastInsideShowsNoOfferAndLeavingTheLastAreaShowsOneTheNextFrame) {
  const struct {
    float z;
    int count;
  } inside[] = {{2.5f, 2}, {8, 1}};
  for (const auto& step : inside) {
    SCOPED_TRACE(step.z);
    PlaceOnLane(step.z, 100);
    for (int i = 0; i < 30; ++i) FallingFrame();
    EXPECT_EQ(boosters->BlockCount, step.count);
    EXPECT_FALSE(boosters->isShowingAds);
  }
  PlaceOnLane(30, 100);
  FallingFrame();
  EXPECT_EQ(boosters->BlockCount, 0);
  EXPECT_TRUE(boosters->isShowingAds);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BlockPopupAreaTest, ACountZeroedByAWorldLoadDoesNotGoNegativeOnTheNextExit) {
  PlaceOnLane(2.5f, 100);
  Frames(2);
  ASSERT_EQ(boosters->BlockCount, 2);
  boosters->BlockCount = 0;  // as every completed world load does
  PlaceOnLane(30, 100);
  Frames(2);
  EXPECT_EQ(boosters->BlockCount, 0);
}

}  // namespace
}  // namespace level_test
