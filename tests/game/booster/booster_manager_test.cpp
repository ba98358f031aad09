// Boosters switch their effect on for their time and off again; overlapping uses; the fall help's
// growing delays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ads/ad_manager.h"
#include "game/booster/kinds/fly_booster.h"
#include "game/gui/gift_gui_s.h"
#include "game/managers/play_scene.h"
#include "kodo/gui/gui_controller.h"

namespace {

class BoosterManagerTest : public PlaySceneTest {
 protected:
  BoosterS* Load(const char* id) {
    return rt.resources().Load<BoosterS>(std::string("Datas/Boosters/") + id);
  }
  // Steps whole frames at 60 a second. Adding 0.5 before the cast rounds to the nearest frame, so
  // a product a hair under a whole number does not lose one.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) Frame();
  }
};

TEST_F(BoosterManagerTest, EachKindSwitchesItsEffectOnForItsTimeAndOff) {
  struct Case {
    const char* id;
    bool (PlayerS::*flag)() const;
  };
  const Case cases[] = {{"high_jump", &PlayerS::HasHighJump},
                        {"double_jump", &PlayerS::HasDoubleJump},
                        {"recoil", &PlayerS::HasRecoil},
                        {"shield", &PlayerS::IsInvincible},
                        {"fly", &PlayerS::IsFlying}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    BoosterS* b = Load(c.id);
    ASSERT_NE(b, nullptr);
    std::vector<bool> states;
    // The event is static and reports on whichever booster changed, hence the filter. The handler
    // holds a reference to this round's vector, so it is unsubscribed before the round ends.
    auto token = BoosterManagerS::OnUpdateBoosterState.Subscribe([&](BoosterS* x, bool on) {
      if (x == b) states.push_back(on);
    });
    boosters->UseBooster(b, "button");
    EXPECT_TRUE((player->*c.flag)());
    // Checks half a second before the end, and then half a second after it.
    Seconds(static_cast<float>(b->TimeUse) - 0.5f);
    EXPECT_TRUE((player->*c.flag)());
    Seconds(1);
    EXPECT_FALSE((player->*c.flag)());
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    BoosterManagerS::OnUpdateBoosterState.Unsubscribe(token);
  }
}

TEST_F(BoosterManagerTest, TheFirstOfTwoOverlappingUsesEndsTheEffect) {
  BoosterS* b = Load("high_jump");
  boosters->UseBooster(b, "button");
  Seconds(2);
  boosters->UseBooster(b, "map");
  // The uses began at 0 and 2 s, so this is TimeUse + 0.5 s: the first ended half a second ago and
  // the second has 1.5 s left.
  Seconds(static_cast<float>(b->TimeUse) - 1.5f);
  EXPECT_FALSE(player->HasHighJump());
  EXPECT_TRUE(boosters->IsUsing(b)) << "the second use still counts";
}

TEST_F(BoosterManagerTest, APauseFreezesTheUse) {
  BoosterS* b = Load("double_jump");
  boosters->UseBooster(b, "button");
  engine::Time::SetTimeScale(0);
  // Frames keep running for longer than the use lasts, but at time scale 0 they add no game time.
  Seconds(static_cast<float>(b->TimeUse) + 2);
  EXPECT_TRUE(player->HasDoubleJump());
}

TEST_F(BoosterManagerTest, DeclinedFallHelpOffersComeAfter60Then90Then120SecondsAndAnAcceptedOneFlies) {
  boosters->flyBooster = {engine::AssetRef<FlyBoosterS>("Datas/Boosters/fly")};
  engine::SceneObject::Create("Ads")->AddComponent<API::Ads::AdManager>();
  auto* gui = KodoExtension::GUI::GUIController::Ins();
  std::vector<double> offers;
  // A bare player: nothing resets the fall velocity the test sets.
  auto fallUntilOffer = [&] {
    // Gives up after 200 s of frames, well beyond the longest expected gap of 120 s, so that a
    // missing offer fails the test instead of hanging it.
    for (int i = 0; i < 60 * 200; ++i) {
      player->SetFallVelocity(boosters->fallVelocityHelp - 1);
      Frame();
      if (boosters->isShowingAds) {
        offers.push_back(engine::Time::time());
        return true;
      }
    }
    return false;
  };
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(fallUntilOffer()) << "offer " << k;
    GiftGUIS* gift = gui->GetGUI<GiftGUIS>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->id, "fly");
    gift->OnClickClose();  // declined: nothing granted
    // Half a second for the gift window to close before the state is read.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(boosters->isShowingAds);
    EXPECT_FALSE(player->IsFlying());
  }
  ASSERT_TRUE(fallUntilOffer());
  ASSERT_EQ(offers.size(), 4u);
  // Gaps run from offer to offer and include the half second spent closing, which the tolerance of
  // 0.6 leaves room for.
  EXPECT_NEAR(offers[1] - offers[0], 60, 0.6);
  EXPECT_NEAR(offers[2] - offers[1], 90, 0.6);
  EXPECT_NEAR(offers[3] - offers[2], 120, 0.6);
  gui->GetGUI<GiftGUIS>()->OnClickGet();  // the development ad pays out at once
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(player->IsFlying());
  EXPECT_FALSE(boosters->isShowingAds);
  // After an accepted offer the delay stands at 30, below the gaps just measured.
  EXPECT_FLOAT_EQ(boosters->fallHelpCaller.timeDelay(), 30);
}

}  // namespace
